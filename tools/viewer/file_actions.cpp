// Saving, starting anew, closing and the clipboard: records are written with the library's
// record writer, so a record keeps its header, data items and property lines, and unsaved edits
// are never dropped without asking.
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUndoStack>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "display/RecordDrawing.h"
#include "main_window.h"
#include "records/RecordLayout.h"
#include "records/RecordReader.h"
#include "records/RecordWriter.h"
#include "records/Smiles.h"

namespace chemdesk_view {

namespace {

// A molfile and a CTab block hold one structure; the other formats every record.
bool HoldsOneStructure(bex::TRecordFormat Format) {
  return Format == bex::TRecordFormat::Molfile || Format == bex::TRecordFormat::CTab;
}

void WriteRecords(std::ostream& Out, const std::vector<const bex::TMolRecord*>& Records,
                  const bex::TWriteOptions& Options) {
  bex::TRecordWriter Writer(Out, Options);
  for (const bex::TMolRecord* Record : Records)
    if (Record->Ok)
      Writer.Write(*Record);
    else
      Writer.WriteAsRead(*Record);
}

// The record takes the structure as drawn: its table and the stereo bonds drawn. A stereo bond
// the record has and the drawing no longer shows becomes plain; codes the editor does not draw
// (a crossed double bond) stay as the file gave them.
void TakeDrawing(bex::TMolRecord& Record, const bex::TChemGraph& Graph) {
  Record.Table().CopyFrom(*Graph.Structure);
  for (const auto& [Bond, Stereo] : bex::RecordBondStereo(Record))
    Record.SetBondStereo(Bond.first, Bond.second, bex::bstNone);
  for (const auto& [Bond, Stereo] : Graph.GetBondStereos())
    Record.SetBondStereo(Bond.first, Bond.second, Stereo);
  Record.Ok = true;
  Record.Error.clear();
}

// The structure of the clipboard's text, in any format the reader knows. A single line the
// reader does not take is read as SMILES, so that a mistyped SMILES is told where it goes wrong
// rather than taken for a broken molfile.
bool ReadClipboard(const std::string& Text, bex::TMolRecord& Record) {
  std::istringstream In(Text);
  bex::TRecordReader Reader(In);
  if (Reader.Next(Record) && Record.Ok) return true;
  const size_t First = Text.find_first_not_of(" \t\r\n");
  if (First == std::string::npos) return false;
  const std::string_view Line =
      std::string_view(Text).substr(First, Text.find_last_not_of(" \t\r\n") + 1 - First);
  return Line.find('\n') == std::string_view::npos &&
         bex::ReadSmiles(Line.substr(0, Line.find_first_of(" \t")), Record);
}

}  // namespace

bool MainWindow::IsModified() const {
  return FRecordsEdited || !FUndo->isClean();
}

// The shown record takes the edited structure, so that saving and browsing keep it.
void MainWindow::CommitToRecord() {
  if (FRecord == 0 || FUndo->isClean()) return;
  TakeDrawing(FFile.records[FRecord - 1], FGraph);
  FRecordsEdited = true;
  FUndo->setClean();
}

// The shown record with the structure as drawn, or a new record for a new drawing.
bex::TMolRecord MainWindow::CurrentRecord() const {
  bex::TMolRecord Record = FRecord > 0 ? FFile.records[FRecord - 1].Clone() : bex::TMolRecord();
  TakeDrawing(Record, FGraph);
  return Record;
}

bool MainWindow::SaveFile(const QString& Path, std::optional<bex::TMDLVersion> Version) {
  const std::string Name = Path.toStdString();
  const bex::TRecordFormat Format = bex::FormatFromName(Name).value_or(bex::TRecordFormat::Molfile);
  const bex::TMolRecord Current = CurrentRecord();
  std::vector<const bex::TMolRecord*> Records = {&Current};
  if (!FFile.records.empty() && !HoldsOneStructure(Format)) {
    CommitToRecord();
    Records.clear();
    for (const bex::TMolRecord& Record : FFile.records) Records.push_back(&Record);
  }
  try {
    std::ostringstream Text;
    WriteRecords(Text, Records, {Format, Version});
    std::ofstream Out(Name, std::ios::binary);
    Out << Text.str();
    if (!Out.flush()) throw std::runtime_error("cannot write " + Name);
  } catch (const std::exception& Error) {
    QMessageBox::warning(this, "Save", QString::fromStdString(Error.what()));
    return false;
  }
  FRecordsEdited = false;
  FUndo->setClean();
  setWindowTitle(QFileInfo(Path).fileName() + " - chemdesk viewer");
  return true;
}

void MainWindow::ChooseSaveFile() {
  QString Filter;
  const QString Path = QFileDialog::getSaveFileName(
      this, "Save structure", QString::fromStdString(FFile.path),
      "Molfile (*.mol);;V3000 molfile (*.mol);;SD file (*.sdf);;CONTAB (*.contab)", &Filter);
  if (Path.isEmpty()) return;
  const bool V3000 = Filter.startsWith("V3000");
  SaveFile(Path, V3000 ? std::optional(bex::TMDLVersion::V3000) : std::nullopt);
}

// True when there is nothing to lose, or the person saved or chose to discard it.
bool MainWindow::KeepOrSaveChanges() {
  if (!IsModified()) return true;
  const auto Answer = QMessageBox::question(
      this, "Unsaved changes", "The structure has changed. Save the changes?",
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  if (Answer == QMessageBox::Discard) return true;
  if (Answer != QMessageBox::Save) return false;
  ChooseSaveFile();
  return !IsModified();
}

void MainWindow::closeEvent(QCloseEvent* Event) {
  if (KeepOrSaveChanges())
    Event->accept();
  else
    Event->ignore();
}

void MainWindow::NewStructure() {
  if (!KeepOrSaveChanges()) return;
  FFile = {};
  FRecord = 0;
  FRecordsEdited = false;
  FUndo->clear();
  FSelection.clear();
  ShowSketch(Sketch());
  FGraph.SetYAxisUp(!FYDown);
  setWindowTitle("chemdesk viewer");
  ShowRecordState();
}

void MainWindow::CopyMolfile() {
  const bex::TMolRecord Current = CurrentRecord();
  std::ostringstream Text;
  WriteRecords(Text, {&Current}, {bex::TRecordFormat::Molfile, std::nullopt});
  QApplication::clipboard()->setText(QString::fromStdString(Text.str()));
}

bool MainWindow::PasteStructure() {
  const std::string Text = QApplication::clipboard()->text().toStdString();
  bex::TMolRecord Record;
  try {
    if (!ReadClipboard(Text, Record)) {
      SaysNo("The clipboard holds no structure" +
             (Record.Error.empty() ? QString() : ": " + QString::fromStdString(Record.Error)));
      return false;
    }
  } catch (const std::exception& Error) {
    SaysNo(QString::fromStdString(Error.what()));
    return false;
  }
  // A line notation comes without a drawing; give it one before it is shown.
  bex::LayOutIfMissing(Record);
  return Edit("Paste", [&Record](Sketch& S) {
    S.table->CopyFrom(Record.Table());
    S.stereo = bex::RecordBondStereo(Record);
    return true;
  });
}

}  // namespace chemdesk_view
