// The main window: menus and their actions, record stepping, the pointer report in the status
// bar, highlighting the ring or chain next to the pointer, layout relaxation and export. Editing
// is in editing.cpp, saving and the clipboard in file_actions.cpp.
#include "main_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "control_widget.h"
#include "display/RecordDrawing.h"
#include "platform/SysUtils.h"
#include "platform/VectorImage.h"

namespace chemdesk_view {

namespace {

// Builds the window and answers its menus, record stepping and pointer reports. The constructor
// puts a structure control above a formula control and hooks the structure control's pointer
// callback to ReportPointer, which stores the nearest atom and position for later clicks. FFile
// holds every record read; FRecord is the shown one, counted from 1, and ShowRecord commits
// pending edits to the record being left before loading the next. Highlighting and layout
// relaxation batch their changes under SetSuppressPaint so the control paints once, and
// RelaxLayout goes on the undo stack as a before/after pair of sketches.
constexpr bex::TColor kHighlightColor = 0xFF0000;  // blue, as 0x00BBGGRR
constexpr uint8_t kHighlightAttrib = 1;            // bold
constexpr uint8_t kStructureColorAttrib = 8;       // back to the structure colour, no style

const std::array<std::pair<const char*, bex::TCGDispMode>, 4> kDisplayModes = {{
    {"&Skeleton", bex::dmSkeleton},
    {"&Hetero atoms", bex::dmHeteroOnly},
    {"&All atoms", bex::dmAllAtoms},
    {"Atom &numbers", bex::dmNumbers},
}};

const std::array<std::pair<const char*, bex::TFrameStyle>, 6> kFrameStyles = {{
    {"&None", bex::fsNone},
    {"&Single line", bex::fsSingle},
    {"S&unken", bex::fsSunken},
    {"&Raised", bex::fsRaised},
    {"&Light two-tone", bex::fsLightTwoTone},
    {"&Grey two-tone", bex::fsGreyTwoTone},
}};

// One checkable entry a choice, the current one checked; choosing one calls Choose with it.
template <typename T, size_t N>
void AddChoices(QMenu& Menu, const std::array<std::pair<const char*, T>, N>& Choices, T Current,
                const std::type_identity_t<std::function<void(T)>>& Choose) {
  // The group is parented to the menu, so it is deleted with it, and a QActionGroup is exclusive
  // by default, so checking one entry unchecks the others.
  auto* Group = new QActionGroup(&Menu);
  for (const auto& [Name, Value] : Choices) {
    // The init-capture copies the bound value, so each action keeps its own choice after the loop
    // has moved on.
    QAction* Action = Menu.addAction(Name, &Menu, [Choose, Value = Value] { Choose(Value); });
    Action->setCheckable(true);
    Action->setChecked(Value == Current);
    Group->addAction(Action);
  }
}

// The atoms of a ring or a chain, in order.
std::vector<int32_t> RingAtoms(const bex::RingType& Ring) {
  std::vector<int32_t> Atoms;
  // The list is read from index 1 up to RingSize, e.g. RingSize 6 reads AtList[1] to AtList[6]; a
  // size of 0 gives an empty list, which the caller reports as "no ring here".
  for (int k = 1; k <= Ring.RingSize; ++k) Atoms.push_back(Ring.AtList[k]);
  return Atoms;
}

std::vector<int32_t> ChainAtoms(const bex::AtListType& Chain) {
  std::vector<int32_t> Atoms;
  for (int k = 1; k <= Chain.NrAtoms; ++k) Atoms.push_back(Chain.AtList[k]);
  return Atoms;
}

QString AtomList(const std::vector<int32_t>& Atoms) {
  QStringList Numbers;
  for (int32_t Atom : Atoms) Numbers << QString::number(Atom);
  // Atom numbers are joined with spaces, e.g. {3, 4, 5} becomes "3 4 5" for the status bar.
  return Numbers.join(' ');
}

}  // namespace

MainWindow::MainWindow() {
  setWindowTitle("chemdesk viewer");
  setAcceptDrops(true);
  FGraph.SetMaxbondleng(60);
  FGraph.SetDispMode(bex::dmHeteroOnly);  // an editor shows every atom that is not carbon
  // Each pointer move over the structure reports the nearest atom, its distance and the structure
  // coordinates; they are stored so a later click or key can use them.
  FGraph.SetOnMoveOverStruct([this](bex::TObject*, int32_t Atom, double Dist, bex::TShiftState,
                                    double X, double Y) { ReportPointer(Atom, Dist, X, Y); });
  bex::TFont Font = FFormula.GetFont();
  Font.SetName("Arial");
  Font.SetSize(14);
  FFormula.SetFont(Font);
  FFormula.Clear();

  auto* Central = new QWidget(this);
  auto* Layout = new QVBoxLayout(Central);
  Layout->setContentsMargins(4, 4, 4, 4);
  FGraphWidget = new ControlWidget(FGraph, Central);
  FFormulaWidget = new ControlWidget(FFormula, Central);
  Layout->addWidget(FGraphWidget, 1);
  Layout->addWidget(FFormulaWidget, 0);
  setCentralWidget(Central);
  // Clicks only highlight in the View tool; the other tools act through the pressed and released
  // signals.
  connect(FGraphWidget, &ControlWidget::clicked, this, [this](Qt::KeyboardModifiers Modifiers) {
    if (FTool == Tool::View) HighlightNearPointer(Modifiers);
  });
  connect(FGraphWidget, &ControlWidget::pressed, this, &MainWindow::PointerPressed);
  connect(FGraphWidget, &ControlWidget::released, this, &MainWindow::PointerReleased);
  FUndo = new QUndoStack(this);
  FGraph.SetYAxisUp(true);

  FPointerLabel = new QLabel(this);
  FHighlightLabel = new QLabel(this);
  FRecordLabel = new QLabel(this);
  FStructureLabel = new QLabel(this);
  statusBar()->addWidget(FPointerLabel, 1);
  statusBar()->addWidget(FHighlightLabel, 1);
  statusBar()->addPermanentWidget(FStructureLabel);
  statusBar()->addPermanentWidget(FRecordLabel);
  // The menus are built after the display mode is set, because AddChoices reads the current mode
  // and frame style to check the matching entry.
  BuildMenus();
  BuildEditMenu();
  BuildToolBar();
  ShowRecordState();
  StructureChanged();
  resize(640, 520);
}

MainWindow::~MainWindow() = default;

// --- Menus ---

void MainWindow::BuildMenus() {
  QMenu* File = menuBar()->addMenu("&File");
  File->addAction("&New", QKeySequence::New, this, &MainWindow::NewStructure);
  File->addAction("&Open...", QKeySequence::Open, this, &MainWindow::ChooseFileToOpen);
  File->addAction("Save &as...", QKeySequence::SaveAs, this, &MainWindow::ChooseSaveFile);
  File->addAction("&Export picture...", QKeySequence("Ctrl+E"), this,
                  &MainWindow::ChooseExportFile);
  File->addSeparator();
  File->addAction("&Quit", QKeySequence::Quit, this, &QWidget::close);

  QMenu* Record = menuBar()->addMenu("&Record");
  // ShowRecord rejects numbers out of range, so Next on the last record or Previous on the first
  // does nothing.
  Record->addAction("&Next", QKeySequence(Qt::Key_PageDown), this,
                    [this] { ShowRecord(FRecord + 1); });
  Record->addAction("&Previous", QKeySequence(Qt::Key_PageUp), this,
                    [this] { ShowRecord(FRecord - 1); });

  QMenu* View = menuBar()->addMenu("&View");
  AddChoices(*View->addMenu("&Display mode"), kDisplayModes, FGraph.GetDisplayMode(),
             [this](bex::TCGDispMode Mode) {
               FGraph.SetDispMode(Mode);
               RefreshControls();
             });
  AddChoices(*View->addMenu("&Frame style"), kFrameStyles, FGraph.GetFrameStyle(),
             [this](bex::TFrameStyle Style) {
               FGraph.SetFrameStyle(Style);
               RefreshControls();
             });
  View->addSeparator();
  View->addAction("&Clear highlight", QKeySequence(Qt::Key_Escape), this,
                  &MainWindow::ClearHighlight);
  View->addAction("&Clean up (relax layout)", QKeySequence("Ctrl+R"), this,
                  &MainWindow::RelaxLayout);
  // The action passes its checked state to SetYDown each time it is toggled.
  QAction* YDown = View->addAction("&Y axis downward", this, &MainWindow::SetYDown);
  YDown->setCheckable(true);
}

// --- Files and records ---

void MainWindow::ChooseFileToOpen() {
  const QString Path = QFileDialog::getOpenFileName(
      this, "Open structure", QString(),
      "Structure files (*.mol *.sdf *.sd *.ctab *.contab *.ctx *.ctabg *.gz);;All files (*)");
  if (!Path.isEmpty()) OpenFile(Path);
}

bool MainWindow::OpenFile(const QString& Path) {
  // Unsaved changes are settled first; Cancel returns here with the file and drawing untouched.
  if (!KeepOrSaveChanges()) return false;
  try {
    // The file is read before any state is reset, so a read error keeps the current structure
    // shown.
    FFile = ReadStructureFile(Path.toStdString());
  } catch (const std::exception& Error) {
    QMessageBox::warning(this, "Open structure", QString::fromStdString(Error.what()));
    return false;
  }
  setWindowTitle(QFileInfo(Path).fileName() + " - chemdesk viewer");
  // FRecord goes to 0 before ShowRecord so its CommitToRecord does nothing; otherwise the old
  // drawing would be written into a record of the newly read file.
  FRecord = 0;
  FRecordsEdited = false;
  FUndo->clear();
  // ShowRecord(1) fails only for a file without records; then only the record label is brought up
  // to date.
  if (!ShowRecord(1)) ShowRecordState();
  return true;
}

bool MainWindow::ShowRecord(int Number) {
  // With 3 records, only 1 to 3 pass; 0 and 4 return false with nothing changed.
  if (Number < 1 || Number > static_cast<int>(FFile.records.size())) return false;
  // Committing comes before FRecord changes, so pending edits go into the record being left, not
  // the one being shown.
  CommitToRecord();
  FUndo->clear();
  FSelection.clear();
  FRecord = Number;
  FHighlightLabel->clear();
  FGraph.SetSuppressPaint(true);
  bex::ShowRecordIn(FGraph, FFile.records[Number - 1], !FYDown);  // also clears the highlight
  FGraph.SetSuppressPaint(false);
  ShowRecordState();
  StructureChanged();
  return true;
}

// The formula of the shown structure, or an empty one when it has more than 20 kinds.
void MainWindow::ShowFormula() {
  bex::TFormulaRec Record;
  FFormula.Clear();
  if (!FGraph.Structure->CalcMolecularFormula(Record) || Record.FLeng == 0) return;
  FFormula.SetParts(Record);
  FFormula.ShowIt();
}

void MainWindow::ShowRecordState() {
  const int Count = static_cast<int>(FFile.records.size());
  if (Count == 0) {
    FRecordLabel->setText("no file");
    return;
  }
  QString Text = QString("record %1 of %2").arg(FRecord).arg(Count);
  // Count is above zero here, and every path that fills FFile shows record 1 or later, so FRecord
  // - 1 is a valid index.
  const std::string& Error = FFile.records[FRecord - 1].Error;
  if (!Error.empty()) Text += ": " + QString::fromStdString(Error);
  const std::string Name = FGraph.Structure->GetStrucName();
  // The structure's name is added only when the record read without error, so an error message is
  // not followed by a stale name.
  if (Error.empty() && !Name.empty()) Text += " - " + QString::fromStdString(Name).trimmed();
  FRecordLabel->setText(Text);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* Event) {
  if (Event->mimeData()->hasUrls()) Event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* Event) {
  const QList<QUrl> Urls = Event->mimeData()->urls();
  // Only the first dropped URL is opened, and only when it is a local file.
  if (!Urls.isEmpty() && Urls.first().isLocalFile()) OpenFile(Urls.first().toLocalFile());
}

// --- Pointer and highlighting ---

void MainWindow::ReportPointer(int32_t ClosestAtom, double Dist, double X, double Y) {
  FPointerX = X;
  FPointerY = Y;
  FClosestAtom = ClosestAtom;
  FClosestDistance = Dist;
  ShowEditHighlight();
  std::string Label;
  // A result of 0 from ConstructElemSymb is taken to mean there is no atom to name near the
  // pointer.
  if (FGraph.ConstructElemSymb(ClosestAtom, Label) == 0) {
    FPointerLabel->setText("no atom");
    return;
  }
  FPointerLabel->setText(QString("atom %1 %2, distance %3")
                             .arg(ClosestAtom)
                             .arg(QString::fromStdString(Label))
                             .arg(Dist, 0, 'f', 2));
}

QString MainWindow::PointerText() const {
  return FPointerLabel->text();
}

// A click marks the ring next to the pointer, or with Shift the chain, in the highlight colour.
void MainWindow::HighlightNearPointer(Qt::KeyboardModifiers Modifiers) {
  const auto X = static_cast<float>(FPointerX);
  const auto Y = static_cast<float>(FPointerY);
  std::vector<int32_t> Atoms;
  QString What;
  if (Modifiers & Qt::ShiftModifier) {
    bex::AtListType Chain;
    FGraph.FindChainNexttoCursor(X, Y, Chain);
    Atoms = ChainAtoms(Chain);
    What = "chain";
  } else {
    bex::RingType Ring;
    FGraph.FindRingNextToCursor(X, Y, Ring);
    Atoms = RingAtoms(Ring);
    What = "ring";
  }
  Highlight(Atoms);
  // The message is shown for 5000 ms and names the found atoms or says nothing was found.
  statusBar()->showMessage(Atoms.empty() ? "no " + What + " here" : What + ": " + AtomList(Atoms),
                           5000);
}

void MainWindow::ClearHighlight() {
  // An empty list only resets every atom to the structure colour.
  Highlight({});
  FHighlightLabel->clear();
}

// Every atom back in the structure colour, then Atoms in the highlight: one paint for all.
void MainWindow::Highlight(const std::vector<int32_t>& Atoms) {
  FGraph.SetSuppressPaint(true);
  // Atoms are numbered from 1 to GetNAtoms, so the loop covers each atom once.
  for (int32_t Atom = 1; Atom <= FGraph.Structure->GetNAtoms(); ++Atom)
    FGraph.SetVisAttrib(Atom, kStructureColorAttrib);
  for (int32_t Atom : Atoms) {
    FGraph.SetAtColor(Atom, kHighlightColor);
    FGraph.SetVisAttrib(Atom, kHighlightAttrib);
  }
  FGraph.SetSuppressPaint(false);
  RefreshControls();
}

// --- Layout and export ---

void MainWindow::RelaxLayout() {
  // Only the returned mean bond length is used; the extents and centre are filled and ignored.
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0, CentX = 0, CentY = 0;
  const double MeanBond = FGraph.Structure->CalcMolExtents(MinX, MinY, MaxX, MaxY, CentX, CentY);
  // The sketch before the change is kept so Push can undo the relaxation.
  const Sketch Before = SketchOf(FGraph);
  FGraph.SetSuppressPaint(true);
  // The ideal length is the rounded mean bond, at least 1: a mean of 42.6 gives 43, a mean of 0.3
  // rounds to 0 and is raised to 1.
  FGraph.OptimizeMolShape(static_cast<int32_t>(std::max<int64_t>(1, bex::Round(MeanBond))));
  FGraph.SetSuppressPaint(false);
  // The whole relaxation becomes one undoable step named "Clean up".
  Push("Clean up", Before, SketchOf(FGraph));
}

void MainWindow::ChooseExportFile() {
  const QString Path = QFileDialog::getSaveFileName(this, "Export picture", QString(),
                                                    "PNG image (*.png);;SVG drawing (*.svg)");
  if (!Path.isEmpty() && !ExportPicture(Path))
    QMessageBox::warning(this, "Export picture", "Cannot write " + Path);
}

bool MainWindow::ExportPicture(const QString& Path) {
  const std::string Name = Path.toStdString();
  // Any name not ending in .svg, in any case, is written from the raster surface; "pic.SVG" takes
  // the vector path, "pic.png" the raster one.
  if (!Path.endsWith(".svg", Qt::CaseInsensitive)) return FGraph.GetSurface().SaveToFile(Name);
  // The vector image has the control's size, so the SVG matches the picture on screen.
  bex::TVectorImage Image(Name, bex::vfSvg, FGraph.GetWidth(), FGraph.GetHeight());
  FGraph.PaintOn(Image.GetCanvas());
  return Image.Finish();
}

void MainWindow::RefreshControls() {
  // Both controls are scheduled for repainting, since display changes can affect either.
  FGraphWidget->update();
  FFormulaWidget->update();
}

}  // namespace chemdesk_view
