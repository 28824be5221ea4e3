// The viewer's main window: a structure control above a formula control, menus to open files,
// step through records, change the look, relax the layout and export the picture, and a status
// bar that names the atom under the pointer.
#pragma once

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <vector>

#include "display/BEX_ChemGrph.h"
#include "formula/BEX_cform.h"
#include "structure_file.h"

class QLabel;

namespace chemdesk_view {

class ControlWidget;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow();
  ~MainWindow() override;

  /// Reads every record of the file and shows the first; false, with a message box and the
  /// current structure kept, when the file cannot be read.
  bool OpenFile(const QString& Path);
  /// Shows record Number (1-based) of the open file; false when there is no such record.
  bool ShowRecord(int Number);
  /// Writes the current picture as PNG or SVG, by the name's extension; false when it fails.
  bool ExportPicture(const QString& Path);
  /// Relaxes the layout with the mean bond length as the ideal one, painting once at the end.
  void RelaxLayout();

  bex::TChemGraph& Graph() { return FGraph; }
  const bex::TMolForm& Formula() const { return FFormula; }
  ControlWidget* GraphWidget() const { return FGraphWidget; }
  /// What the status bar says about the atom under the pointer.
  QString PointerText() const;

 protected:
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;

 private:
  void BuildMenus();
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
  StructureFile FFile;
  int FRecord = 0;  // 1-based; 0 when nothing is shown
  double FPointerX = 0.0;
  double FPointerY = 0.0;
};

}  // namespace chemdesk_view
