// The editor's main window: a structure control above a formula control, tools to draw and
// edit the structure by pointing and typing (every edit undoable), menus to open, browse and save
// files, copy and paste molfile text, change the look, clean up the layout and export the
// picture, and a status bar with the weights and the atom under the pointer.
#pragma once

#include <QMainWindow>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "display/BEX_ChemGrph.h"
#include "formula/BEX_cform.h"
#include "sketch.h"
#include "structure_file.h"

class QLabel;
class QUndoStack;

namespace chemdesk_view {

class ControlWidget;

/// What a click or drag on the structure does.
enum class Tool {
  View,    ///< a click highlights the ring (with Shift the chain) next to the pointer
  Draw,    ///< atoms and bonds: click, drag, click a bond to change its order
  Select,  ///< click atoms to select them, drag a selected atom to move the selection
  Stereo,  ///< click a single bond: plain, wedge, hash, wavy, narrow at the nearer atom
  Ring,    ///< a ring template, alone, on an atom or on a bond
};

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow();
  ~MainWindow() override;

  /// Reads every record of the file and shows the first; false, with a message box and the
  /// current structure kept, when the file cannot be read or unsaved changes are kept.
  bool OpenFile(const QString& Path);
  /// Writes the structure (a molfile or CTab block) or every record of the file (SD, clear
  /// text), in the format the name's extension gives; false, with a message box, on failure.
  bool SaveFile(const QString& Path, std::optional<bex::TMDLVersion> Version = {});
  /// True when an edit has not been saved.
  bool IsModified() const;
  /// The clipboard gets the structure as molfile text.
  void CopyMolfile();
  /// The structure read from the clipboard's text (any format the record reader knows, SMILES
  /// laid out afresh) replaces the drawing, as one edit; false when the text holds no structure.
  bool PasteStructure();
  /// Chooses the tool; RingSize and Aromatic tell the ring template.
  void SetTool(Tool Chosen, int RingSize = 6, bool Aromatic = false);
  /// True: y drawn downward also for MDL records and new drawings (the table's own picture).
  void SetYDown(bool Value);
  QUndoStack& UndoStack() const { return *FUndo; }
  /// What the status bar says about the structure: atom count and weights.
  QString StructureText() const;
  /// Shows record Number (1-based) of the open file; false when there is no such record.
  bool ShowRecord(int Number);
  /// Writes the current picture as PNG or SVG, by the name's extension; false when it fails.
  bool ExportPicture(const QString& Path);
  /// Relaxes the layout with the mean bond length as the ideal one, painting once at the end;
  /// one undoable edit.
  void RelaxLayout();

  bex::TChemGraph& Graph() { return FGraph; }
  const bex::TMolForm& Formula() const { return FFormula; }
  ControlWidget* GraphWidget() const { return FGraphWidget; }
  /// What the status bar says about the atom under the pointer.
  QString PointerText() const;

 protected:
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  void BuildMenus();
  void BuildEditMenu();
  void BuildToolBar();
  void ChooseSaveFile();
  void NewStructure();
  bool KeepOrSaveChanges();
  void CommitToRecord();
  bex::TMolRecord CurrentRecord() const;
  bool Edit(const QString& Name, const std::function<bool(Sketch&)>& Change);
  void Push(const QString& Name, const Sketch& Before, const Sketch& After);
  void ShowSketch(const Sketch& Shown);
  void StructureChanged();
  void PointerPressed(QPointF Pixel);
  void PointerReleased(QPointF Pixel);
  bool Click();
  bool Drag();
  bool ClickStereo(Point At, int32_t A, int32_t B);
  int32_t AtomUnderPointer() const;
  std::pair<int32_t, int32_t> BondUnderPointer() const;
  void ToggleSelection(int32_t Atom);
  void ShowEditHighlight();
  bool TypeElement(uint8_t AtNum);
  void AskForElement();
  bool DeleteUnderPointer();
  void SaysNo(const QString& Why);
  void ChooseFileToOpen();
  void ChooseExportFile();
  void ShowFormula();
  void ShowRecordState();
  void ReportPointer(int32_t ClosestAtom, double Dist, double X, double Y);
  void HighlightNearPointer(Qt::KeyboardModifiers Modifiers);
  void ClearHighlight();
  void Highlight(const std::vector<int32_t>& Atoms);
  void RefreshControls();

  bex::TChemGraph FGraph;
  bex::TMolForm FFormula;
  ControlWidget* FGraphWidget = nullptr;
  ControlWidget* FFormulaWidget = nullptr;
  QLabel* FPointerLabel = nullptr;
  QLabel* FHighlightLabel = nullptr;
  QLabel* FRecordLabel = nullptr;
  QLabel* FStructureLabel = nullptr;
  QUndoStack* FUndo = nullptr;
  StructureFile FFile;
  int FRecord = 0;              // 1-based; 0 when nothing is shown
  bool FRecordsEdited = false;  // edits of records no longer on the undo stack
  bool FYDown = false;
  double FPointerX = 0.0;
  double FPointerY = 0.0;
  int32_t FClosestAtom = 0;
  double FClosestDistance = 0.0;
  Tool FTool = Tool::View;
  int FRingSize = 6;
  bool FRingAromatic = false;
  std::vector<int32_t> FSelection;
  // Where the pointer went down: pixel, structure point, atom and bond there.
  QPointF FPressPixel;
  Point FPressPoint;
  int32_t FPressAtom = 0;
};

}  // namespace chemdesk_view
