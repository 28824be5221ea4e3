// Editing in the main window: clicks, drags and keys turned into edits of the sketch, each
// pushed on the undo stack; the tools, the highlight of what the pointer is over and the live
// formula and weights.
#include <QActionGroup>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>
#include <algorithm>
#include <array>
#include <utility>

#include "chemdata/BEX_CData.h"
#include "control_widget.h"
#include "display/RecordDrawing.h"
#include "edit_command.h"
#include "main_window.h"

namespace chemdesk_view {

namespace {

// An atom counts as under the pointer within this share of a bond length.
constexpr double kAtomReach = 0.4;
// A press and release this many pixels apart or more make a drag.
constexpr double kDragPixels = 4.0;
// Milliseconds a status-bar message stays, as QStatusBar::showMessage takes its timeout.
constexpr int kMessageTime = 5000;

// Keys that set the element of the atom under the pointer.
constexpr std::array<std::pair<int, uint8_t>, 10> kElementKeys = {{
    {Qt::Key_C, 6},
    {Qt::Key_N, 7},
    {Qt::Key_O, 8},
    {Qt::Key_S, 16},
    {Qt::Key_P, 15},
    {Qt::Key_F, 9},
    {Qt::Key_L, 17},  // Cl
    {Qt::Key_B, 35},  // Br
    {Qt::Key_I, 53},
    {Qt::Key_H, 1},
}};

// One tool-bar button; ringSize and aromatic matter only for Tool::Ring.
struct ToolChoice {
  const char* name;
  Tool tool;
  int ringSize;
  bool aromatic;
};

// The tool bar shows these in this order; "Benzene" is the 6-ring with aromatic set.
constexpr std::array<ToolChoice, 11> kTools = {{
    {"View", Tool::View, 0, false},
    {"Draw", Tool::Draw, 0, false},
    {"Select", Tool::Select, 0, false},
    {"Stereo", Tool::Stereo, 0, false},
    {"3-ring", Tool::Ring, 3, false},
    {"4-ring", Tool::Ring, 4, false},
    {"5-ring", Tool::Ring, 5, false},
    {"6-ring", Tool::Ring, 6, false},
    {"7-ring", Tool::Ring, 7, false},
    {"8-ring", Tool::Ring, 8, false},
    {"Benzene", Tool::Ring, 6, true},
}};

}  // namespace

// --- Menus and tools ---

void MainWindow::BuildEditMenu() {
  QMenu* EditMenu = menuBar()->addMenu("&Edit");
  QAction* Undo = FUndo->createUndoAction(this, "&Undo");
  Undo->setShortcut(QKeySequence::Undo);
  QAction* Redo = FUndo->createRedoAction(this, "&Redo");
  // Redo answers both the platform's standard key and Ctrl+Y.
  Redo->setShortcuts({QKeySequence::Redo, QKeySequence("Ctrl+Y")});
  EditMenu->addAction(Undo);
  EditMenu->addAction(Redo);
  EditMenu->addSeparator();
  EditMenu->addAction("&Copy molfile", QKeySequence::Copy, this, &MainWindow::CopyMolfile);
  EditMenu->addAction("&Paste", QKeySequence::Paste, this, &MainWindow::PasteStructure);
  EditMenu->addAction("&Element...", QKeySequence("Ctrl+Shift+E"), this,
                      &MainWindow::AskForElement);
}

void MainWindow::BuildToolBar() {
  QToolBar* Bar = addToolBar("Tools");
  // A QActionGroup is exclusive by default, so checking one tool unchecks the others.
  auto* Group = new QActionGroup(Bar);
  for (const ToolChoice& Choice : kTools) {
    QAction* Action = Bar->addAction(Choice.name, this, [this, Choice] {
      SetTool(Choice.tool, Choice.ringSize, Choice.aromatic);
    });
    Action->setCheckable(true);
    // View starts checked.
    Action->setChecked(Choice.tool == Tool::View);
    Group->addAction(Action);
  }
}

// Changing tool drops the selection and the highlight; ShowEditHighlight then puts back the one
// under the pointer, except for View, where it returns at once.
void MainWindow::SetTool(Tool Chosen, int RingSize, bool Aromatic) {
  FTool = Chosen;
  FRingSize = RingSize;
  FRingAromatic = Aromatic;
  FSelection.clear();
  Highlight({});
  ShowEditHighlight();
}

void MainWindow::SetYDown(bool Value) {
  FYDown = Value;
  // FRecord counts from 1 into FFile.records; 0 means no record of a file is shown, which counts
  // as an upward axis.
  const bool FileAxisUp = FRecord == 0 || bex::RecordHasUpwardY(FFile.records[FRecord - 1]);
  FGraph.SetYAxisUp(!Value && FileAxisUp);
  RefreshControls();
}

// --- Edits and the undo stack ---

bool MainWindow::Edit(const QString& Name, const std::function<bool(Sketch&)>& Change) {
  // Change works on a copy; when it returns false nothing goes on the undo stack and the shown
  // structure is left as it was.
  const Sketch Before = SketchOf(FGraph);
  Sketch After = Before;
  if (!Change(After)) return false;
  Push(Name, Before, After);
  return true;
}

void MainWindow::Push(const QString& Name, const Sketch& Before, const Sketch& After) {
  // QUndoStack::push calls redo at once, which shows After; an edit reaches the structure only
  // this way.
  FUndo->push(new EditCommand(Name, Before, After, [this](const Sketch& S) { ShowSketch(S); }));
}

void MainWindow::ShowSketch(const Sketch& Shown) {
  // Painting is held off while the table and the stereo are replaced, so no frame shows one
  // without the other.
  FGraph.SetSuppressPaint(true);
  FGraph.Structure->CopyFrom(*Shown.table);
  FGraph.SetBondStereos(Shown.stereo);
  // Atoms count from 1, so any selected number above the new count goes: undoing the addition of
  // atom 4 drops 4 from the selection.
  std::erase_if(FSelection, [this](int32_t Atom) { return Atom > FGraph.Structure->GetNAtoms(); });
  FGraph.SetSuppressPaint(false);
  StructureChanged();
}

// The formula, the weights and the highlight follow every change of the structure.
void MainWindow::StructureChanged() {
  // The drawing was fitted anew: what lies under the pointer now, for the next key.
  FGraphWidget->RepeatMouseMove();
  // ShowFormula comes before StructureText, which reads the nominal weight from FFormula.
  ShowFormula();
  FStructureLabel->setText(StructureText());
  ShowEditHighlight();
}

QString MainWindow::StructureText() const {
  const bex::TCTab& Table = *FGraph.Structure;
  // For example "3/63 atoms"; an empty structure stops there, without weights.
  QString Text = QString("%1/%2 atoms").arg(Table.GetNAtoms()).arg(bex::kMaxAtoms);
  if (Table.GetNAtoms() == 0) return Text;
  return Text + QString(", nominal %1, average %2, monoisotopic %3")
                    .arg(FFormula.NominalMolWgt())
                    .arg(Table.CalcChemMolWeight(), 0, 'f', 3)
                    .arg(Table.CalcMonoisotopicMolWeight(), 0, 'f', 4);
}

void MainWindow::SaysNo(const QString& Why) {
  statusBar()->showMessage(Why, kMessageTime);
}

// --- What the pointer is over ---

int32_t MainWindow::AtomUnderPointer() const {
  // Atoms count from 1, so 0 means none. With a bond length of 1.5, an atom is under the pointer
  // within 0.6 of it.
  const bool Near = FClosestDistance < kAtomReach * BondLength(*FGraph.Structure);
  return Near ? FClosestAtom : 0;
}

std::pair<int32_t, int32_t> MainWindow::BondUnderPointer() const {
  // An atom under the pointer wins over a bond.
  if (AtomUnderPointer() != 0) return {0, 0};
  return BondNear(*FGraph.Structure, {FPointerX, FPointerY});
}

// The selection, and in the editing tools the atom or bond under the pointer.
void MainWindow::ShowEditHighlight() {
  if (FTool == Tool::View) return;
  std::vector<int32_t> Atoms = FSelection;
  const auto [A, B] = BondUnderPointer();
  // Zero entries are skipped; the atom or bond ends may repeat selected atoms.
  for (int32_t Atom : {AtomUnderPointer(), A, B})
    if (Atom != 0) Atoms.push_back(Atom);
  Highlight(Atoms);
}

// --- Pointer ---

void MainWindow::PointerPressed(QPointF Pixel) {
  // Kept for release: the pixel decides click or drag, the structure point gives a move's offset,
  // the atom is where a drag starts.
  FPressPixel = Pixel;
  FPressPoint = {FPointerX, FPointerY};
  FPressAtom = AtomUnderPointer();
}

void MainWindow::PointerReleased(QPointF Pixel) {
  if (FTool == Tool::View) return;
  const QPointF Moved = Pixel - FPressPixel;
  // A move of (3, 3) pixels is 4.24 and counts as a drag; (2, 3) is 3.61 and counts as a click.
  const bool Dragged = std::hypot(Moved.x(), Moved.y()) >= kDragPixels;
  if (Dragged ? Drag() : Click()) return;
  // When neither changed anything, the message guesses the reason. With 60 atoms, a 6-ring needs
  // 66 > 63, so the atom limit is named.
  const int Needed = FTool == Tool::Ring ? FRingSize : 1;
  SaysNo(FGraph.Structure->GetNAtoms() + Needed > bex::kMaxAtoms
             ? QString("A structure holds at most %1 atoms").arg(bex::kMaxAtoms)
             : "Nothing to change here");
}

bool MainWindow::Click() {
  const int32_t Atom = AtomUnderPointer();
  const std::pair<int32_t, int32_t> Bond = BondUnderPointer();  // plain names for the lambdas
  const int32_t A = Bond.first, B = Bond.second;
  const Point At{FPointerX, FPointerY};
  switch (FTool) {
    case Tool::Draw:
      // Over an atom Draw adds a bonded carbon, over a bond it cycles the order, elsewhere it
      // places a carbon at the pointer.
      if (Atom != 0) return Edit("Add carbon", [&](Sketch& S) { return AddBondedCarbon(S, Atom); });
      if (A != 0) return Edit("Bond order", [&](Sketch& S) { return CycleBondOrder(S, A, B); });
      return Edit("Add carbon", [&](Sketch& S) { return AddAtom(S, At); });
    case Tool::Select:
      ToggleSelection(Atom);
      return true;
    case Tool::Stereo:
      return A != 0 && ClickStereo(At, A, B);
    case Tool::Ring:
      // An atom under the pointer anchors a spiro ring; only without one does a bond anchor a
      // fused ring.
      return Edit(FRingAromatic ? "Benzene" : QString("%1-ring").arg(FRingSize), [&](Sketch& S) {
        return AddRing(S, FRingSize, FRingAromatic,
                       {At, Atom, Atom != 0 ? std::pair{0, 0} : std::pair{A, B}});
      });
    case Tool::View:
      break;
  }
  // View reports handled, so no message follows.
  return true;
}

// The stereo centre, the wedge's narrow end, is the end of the bond nearer the click.
bool MainWindow::ClickStereo(Point At, int32_t A, int32_t B) {
  const bex::TCTab& T = *FGraph.Structure;
  // Distance in structure coordinates from the click; after the swap A is the nearer end and goes
  // first to CycleStereo as the narrow end.
  const auto Far = [&](int32_t X) {
    return std::hypot(T.GetCoords(X, 1) - At.x, T.GetCoords(X, 2) - At.y);
  };
  if (Far(B) < Far(A)) std::swap(A, B);
  return Edit("Stereo", [&](Sketch& S) { return CycleStereo(S, A, B); });
}

bool MainWindow::Drag() {
  const Point At{FPointerX, FPointerY};
  const int32_t From = FPressAtom;
  // A drag from empty space does nothing; in Select it still counts as handled, so no message is
  // shown.
  if (From == 0) return FTool == Tool::Select;
  if (FTool == Tool::Select) {
    // Dragging an unselected atom moves just that atom; dragging a selected one moves the whole
    // selection by the pointer's offset since the press.
    if (std::find(FSelection.begin(), FSelection.end(), From) == FSelection.end())
      FSelection = {From};
    const Point By{At.x - FPressPoint.x, At.y - FPressPoint.y};
    return Edit("Move", [&](Sketch& S) { return MoveAtoms(S, FSelection, By); });
  }
  if (FTool != Tool::Draw) return false;
  const int32_t To = AtomUnderPointer();
  // Released over an atom it bonds the two; elsewhere it adds a carbon bonded to the start atom at
  // the release point.
  if (To != 0) return Edit("Add bond", [&](Sketch& S) { return AddBond(S, From, To); });
  return Edit("Add carbon", [&](Sketch& S) { return AddCarbonBondedAt(S, From, At); });
}

void MainWindow::ToggleSelection(int32_t Atom) {
  const auto Found = std::find(FSelection.begin(), FSelection.end(), Atom);
  // A click on empty space clears the selection; on an atom it toggles it.
  if (Atom == 0)
    FSelection.clear();
  else if (Found != FSelection.end())
    FSelection.erase(Found);
  else
    FSelection.push_back(Atom);
  ShowEditHighlight();
}

// --- Keys ---

void MainWindow::keyPressEvent(QKeyEvent* Event) {
  const int Key = Event->key();
  // Only unmodified keys set an element; a key with modifiers falls through to the checks below.
  for (const auto& [ElementKey, AtNum] : kElementKeys)
    if (Key == ElementKey && Event->modifiers() == Qt::NoModifier) {
      TypeElement(AtNum);
      return;
    }
  const int32_t Atom = AtomUnderPointer();
  if (Key == Qt::Key_Plus || Key == Qt::Key_Minus) {
    const int Delta = Key == Qt::Key_Plus ? 1 : -1;
    Edit("Charge", [&](Sketch& S) { return ChangeCharge(S, Atom, Delta); });
  } else if (Key == Qt::Key_Delete || Key == Qt::Key_Backspace) {
    DeleteUnderPointer();
  } else {
    // Any other key goes to the base class.
    QMainWindow::keyPressEvent(Event);
  }
}

bool MainWindow::TypeElement(uint8_t AtNum) {
  const int32_t Atom = AtomUnderPointer();
  // The undo entry is named by the element's symbol.
  return Edit(QString::fromStdString(bex::CElemSymb(AtNum)),
              [&](Sketch& S) { return SetElement(S, Atom, AtNum); });
}

void MainWindow::AskForElement() {
  const int32_t Atom = AtomUnderPointer();
  if (Atom == 0) return SaysNo("Point at an atom first");
  const QString Symbol = QInputDialog::getText(this, "Element", "Element symbol:");
  const int32_t AtNum = bex::AtomicNumber(Symbol.trimmed().toStdString());
  // Only atomic numbers 1 to 103 are accepted; the symbol is trimmed before lookup, but the
  // message shows it as typed.
  if (AtNum < 1 || AtNum > 103) return SaysNo("No element " + Symbol);
  Edit(Symbol, [&](Sketch& S) { return SetElement(S, Atom, static_cast<uint8_t>(AtNum)); });
}

// The selection when there is one, else the atom or bond under the pointer.
bool MainWindow::DeleteUnderPointer() {
  if (!FSelection.empty()) {
    // The selection is emptied before the edit, so deleted atom numbers never stay selected.
    const std::vector<int32_t> Atoms = std::exchange(FSelection, {});
    return Edit("Delete", [&](Sketch& S) { return DeleteAtoms(S, Atoms); });
  }
  const int32_t Atom = AtomUnderPointer();
  if (Atom != 0) return Edit("Delete atom", [&](Sketch& S) { return DeleteAtom(S, Atom); });
  const std::pair<int32_t, int32_t> Bond = BondUnderPointer();
  // With neither a selection nor an atom, the bond under the pointer is passed on, as {0, 0} when
  // there is none.
  return Edit("Delete bond", [&](Sketch& S) { return DeleteBond(S, Bond.first, Bond.second); });
}

}  // namespace chemdesk_view
