// Drives the editor as a person would: chooses tools on the tool bar, clicks and drags on the
// structure, types element symbols and charges over atoms, undoes and redoes, saves a molfile and
// reads it back with the library (stereo set on bonds included), pastes a molfile from the
// clipboard, exports a PNG and saves screenshots of a structure being drawn.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUndoStack>
#include <set>
#include <utility>

#include "control_widget.h"
#include "main_window.h"
#include "platform/SysUtils.h"
#include "records/RecordReader.h"
#include "window_testing.h"

using chemdesk_view::MainWindow;
using chemdesk_view::testing::AtomPixel;
using chemdesk_view::testing::MovePointer;
using chemdesk_view::testing::PixelOf;

namespace {

QPoint BondMiddle(bex::TChemGraph& Graph, int32_t A, int32_t B) {
  return (AtomPixel(Graph, A) + AtomPixel(Graph, B)) / 2;
}

// Press at From, move with the button down, release at To.
void DragPointer(QWidget* Widget, QPoint From, QPoint To) {
  QTest::mousePress(Widget, Qt::LeftButton, {}, From);
  MovePointer(Widget, To, {}, Qt::LeftButton);
  QTest::mouseRelease(Widget, Qt::LeftButton, {}, To);
}

std::set<std::pair<int, int>> Bonds(const bex::TCTab& Table) {
  std::set<std::pair<int, int>> Found;
  for (int32_t a = 1; a <= Table.GetNAtoms(); ++a)
    for (int32_t Slot = 1; Slot <= bex::kMaxConn; ++Slot)
      if (const int32_t b = Table.GetConnTo(a, Slot); b > a)
        Found.insert({a * 100 + b, Table.GetTypConn(a, Slot)});
  return Found;
}

QString FormulaOf(const MainWindow& Window) {
  return QString::fromStdString(Window.Formula().AsString(0)).trimmed();
}

}  // namespace

class EditorTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    FWindow = std::make_unique<MainWindow>();
    chemdesk_view::testing::ShowAndActivate(*FWindow);
  }
  void cleanup() {
    FWindow->UndoStack().setClean();  // nothing to ask about on closing
    FWindow.reset();
  }

  void DrawsEthanolByClicks() {
    DrawEthanol();
    QCOMPARE(FormulaOf(*FWindow), "C2 H6 O");
    QCOMPARE(Bonds(Graph()), (std::set<std::pair<int, int>>{{102, 1}, {203, 1}}));
    QVERIFY2(FWindow->StructureText().startsWith("3/63 atoms, nominal 46, average 46.0"),
             qPrintable(FWindow->StructureText()));
    QVERIFY(FWindow->IsModified());
  }

  // A click puts a carbon under the pointer; a key then acts on it without a move.
  void TypesOverTheAtomJustDrawn() {
    ChooseTool("Draw");
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, Widget()->rect().center());
    QTest::keyClick(FWindow.get(), Qt::Key_N);
    QCOMPARE(FormulaOf(*FWindow), "H3 N");
  }

  void ChainsZigZag() {
    DrawEthanol();
    // The third atom goes 120 degrees from the first bond, not straight on.
    const bex::TCTab& T = Graph();
    const double Distance13 =
        std::hypot(T.GetCoords(3, 1) - T.GetCoords(1, 1), T.GetCoords(3, 2) - T.GetCoords(1, 2));
    QVERIFY(std::abs(Distance13 - 1.5 * std::sqrt(3.0)) < 1e-3);
  }

  void BenzeneBecomesPyridiniumUndoneAndRedone() {
    ChooseTool("Benzene");
    Click(Widget()->rect().center());
    QCOMPARE(FormulaOf(*FWindow), "C6 H6");
    QCOMPARE(Bonds(Graph()).size(), 6u);
    MovePointer(Widget(), AtomPixel(FWindow->Graph(), 1));
    QTest::keyClick(FWindow.get(), Qt::Key_N);
    QCOMPARE(FormulaOf(*FWindow), "C5 H5 N");
    QTest::keyClick(FWindow.get(), Qt::Key_Plus);
    QCOMPARE(Graph().GetCharge(1), int8_t{1});
    QTest::keySequence(FWindow.get(), QKeySequence::Undo);
    QCOMPARE(Graph().GetCharge(1), int8_t{0});
    QTest::keySequence(FWindow.get(), QKeySequence::Undo);
    QCOMPARE(FormulaOf(*FWindow), "C6 H6");
    QTest::keyClick(FWindow.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(FormulaOf(*FWindow), "C5 H5 N");
    QTest::keyClick(FWindow.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(FormulaOf(*FWindow), "C5 H6 N");  // pyridinium
    QCOMPARE(Graph().GetCharge(1), int8_t{1});
  }

  void SavesAMolfileTheLibraryReadsBack() {
    DrawEthanol();
    MovePointer(Widget(), AtomPixel(FWindow->Graph(), 3));
    QTest::keyClick(FWindow.get(), Qt::Key_Minus);
    QTemporaryDir Dir;
    const QString Path = Dir.filePath("ethanolate.mol");
    QVERIFY(FWindow->SaveFile(Path));
    QVERIFY(!FWindow->IsModified());
    bex::TRecordReader Reader(Path.toStdString());
    bex::TMolRecord Record;
    QVERIFY(Reader.Next(Record));
    QVERIFY2(Record.Ok, Record.Error.c_str());
    // Coordinates come back in the reader's own scale and neighbours in the file's bond order;
    // atoms, charges and bonds are the same.
    const uint16_t Differences = Record.Table().CompareWith(Graph());
    QCOMPARE(Differences & (bex::cbNAtoms | bex::cbAtNum | bex::cbCharge), 0);
    QCOMPARE(Bonds(Record.Table()), Bonds(Graph()));
    QCOMPARE(Record.Table().GetCharge(3), int8_t{-1});
  }

  void SavesV3000AndEditsSDRecordsKeepingDataItems() {
    QVERIFY(FWindow->OpenFile(CHEMDESK_EXAMPLES "/solvents.sdf"));
    const size_t Items = DataItemsOfRecord(CHEMDESK_EXAMPLES "/solvents.sdf", 2);
    QVERIFY(Items > 0);
    QVERIFY(FWindow->ShowRecord(2));
    ChooseTool("Draw");
    Click(AtomPixel(FWindow->Graph(), 1));
    const int32_t Atoms = Graph().GetNAtoms();
    QVERIFY(FWindow->ShowRecord(1));  // the edit stays with record 2
    QTemporaryDir Dir;
    const QString Path = Dir.filePath("solvents.sdf");
    QVERIFY(FWindow->SaveFile(Path, bex::TMDLVersion::V3000));
    QFile Saved(Path);
    QVERIFY(Saved.open(QIODevice::ReadOnly));
    QVERIFY(Saved.readAll().contains("V3000"));
    QCOMPARE(DataItemsOfRecord(Path.toStdString(), 2), Items);
    bex::TRecordReader Reader(Path.toStdString());
    bex::TMolRecord Record;
    QVERIFY(Reader.Next(Record) && Reader.Next(Record));
    QCOMPARE(Record.Table().GetNAtoms(), Atoms);
  }

  void ClickOnABondCyclesItsOrderAndDragsDrawBonds() {
    ChooseTool("Draw");
    Click(Widget()->rect().center());
    Click(AtomPixel(FWindow->Graph(), 1));
    Click(BondMiddle(FWindow->Graph(), 1, 2));
    QCOMPARE(Graph().CheckConnect(1, 2), uint8_t{2});
    Click(BondMiddle(FWindow->Graph(), 1, 2));
    Click(BondMiddle(FWindow->Graph(), 1, 2));
    QCOMPARE(Graph().CheckConnect(1, 2), uint8_t{1});
    // A drag from atom 2 to empty space makes atom 3; one from atom 3 to atom 1 closes a ring.
    const QPoint Empty = AtomPixel(FWindow->Graph(), 2) + QPoint(0, 60);
    DragPointer(Widget(), AtomPixel(FWindow->Graph(), 2), Empty);
    QCOMPARE(Graph().GetNAtoms(), 3);
    DragPointer(Widget(), AtomPixel(FWindow->Graph(), 3), AtomPixel(FWindow->Graph(), 1));
    QCOMPARE(Bonds(Graph()), (std::set<std::pair<int, int>>{{102, 1}, {103, 1}, {203, 1}}));
  }

  void DeletesAndMovesAndSetsStereo() {
    DrawEthanol();
    ChooseTool("Stereo");
    ClickBondNear(1, 2);
    QCOMPARE(FWindow->Graph().GetBondStereo(1, 2), bex::bstUp);
    ChooseTool("Select");
    Click(AtomPixel(FWindow->Graph(), 3));
    const float X = Graph().GetCoords(3, 1);
    DragPointer(Widget(), AtomPixel(FWindow->Graph(), 3),
                AtomPixel(FWindow->Graph(), 3) + QPoint(30, 0));
    QVERIFY(Graph().GetCoords(3, 1) > X);
    QTest::keyClick(FWindow.get(), Qt::Key_Delete);
    QCOMPARE(FormulaOf(*FWindow), "C2 H6");
    QCOMPARE(FWindow->Graph().GetBondStereo(1, 2), bex::bstUp);
  }

  // Each click of the stereo tool on a bond is saved, in both molfile versions, narrow end
  // first: wedge, hash, either, then plain again; undoing a click restores what is saved.
  void SavesTheStereoSetOnABond() {
    DrawEthanol();
    ChooseTool("Stereo");
    QTemporaryDir Dir;
    for (const uint8_t Code : {1, 6, 4, 0}) {
      ClickBondNear(1, 2);
      const bex::TBondStereoCodes Expected =
          Code == 0 ? bex::TBondStereoCodes{} : bex::TBondStereoCodes{{{1, 2}, Code}};
      QCOMPARE(SavedStereo(Dir.filePath("v2000.mol"), bex::TMDLVersion::V2000), Expected);
      QCOMPARE(SavedStereo(Dir.filePath("v3000.mol"), bex::TMDLVersion::V3000), Expected);
    }
    QTest::keySequence(FWindow.get(), QKeySequence::Undo);
    QCOMPARE(FWindow->Graph().GetBondStereo(1, 2), bex::bstEither);
    QCOMPARE(SavedStereo(Dir.filePath("undone.mol"), bex::TMDLVersion::V2000),
             (bex::TBondStereoCodes{{{1, 2}, 4}}));
  }

  // A wedge drawn on a record of an SD file stays with the record while others are shown, and
  // is saved with it; the file's records keep what they had.
  void KeepsTheStereoOfARecordWhileBrowsing() {
    QVERIFY(FWindow->OpenFile(CHEMDESK_EXAMPLES "/solvents.sdf"));
    QVERIFY(FWindow->ShowRecord(2));
    ChooseTool("Stereo");
    ClickBondNear(2, 1);
    QVERIFY(FWindow->ShowRecord(1));
    QVERIFY(FWindow->ShowRecord(2));
    QCOMPARE(FWindow->Graph().GetBondStereo(2, 1), bex::bstUp);
    QTemporaryDir Dir;
    const QString Path = Dir.filePath("solvents.sdf");
    QVERIFY(FWindow->SaveFile(Path));
    bex::TRecordReader Reader(Path.toStdString());
    bex::TMolRecord Record;
    QVERIFY(Reader.Next(Record));
    QVERIFY(Record.BondStereos().empty());
    QVERIFY(Reader.Next(Record));
    QCOMPARE(Record.BondStereos(), (bex::TBondStereoCodes{{{2, 1}, 1}}));
  }

  // A molfile opened and saved without an edit comes back byte for byte, whatever stereo codes
  // it holds, also those the editor does not draw.
  void SavesAnUneditedMolfileAsItWasRead() {
    const QByteArray Molfile =
        "stereo codes\n\n\n"
        "  6  5  0  0  0  0  0  0  0  0999 V2000\n"
        "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
        "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
        "   -1.2990    0.7500    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
        "    0.0000   -1.5000    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0\n"
        "    2.5981    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
        "    3.8971    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
        "  1  2  1  1\n  1  3  1  6\n  4  1  1  4\n  2  5  1  3\n  5  6  2  3\n"
        "M  END\n";
    QTemporaryDir Dir;
    QFile In(Dir.filePath("in.mol"));
    QVERIFY(In.open(QIODevice::WriteOnly) && In.write(Molfile) == Molfile.size());
    In.close();
    QVERIFY(FWindow->OpenFile(In.fileName()));
    QCOMPARE(FWindow->Graph().GetBondStereos().size(), 3u);
    QVERIFY(FWindow->SaveFile(Dir.filePath("out.mol")));
    QFile Out(Dir.filePath("out.mol"));
    QVERIFY(Out.open(QIODevice::ReadOnly));
    QCOMPARE(Out.readAll(), Molfile);
  }

  void NeverCrashesIntoTheAtomLimit() {
    ChooseTool("Benzene");
    for (int Ring = 0; Ring < 11; ++Ring) Click(Widget()->rect().center());
    QCOMPARE(Graph().GetNAtoms(), 60);
    QVERIFY(FWindow->statusBar()->currentMessage().contains("63"));
    QVERIFY(FWindow->StructureText().startsWith("60/63 atoms"));
  }

  void PastesAMolfileFromTheClipboard() {
    QFile Caffeine(CHEMDESK_EXAMPLES "/caffeine.mol");
    QVERIFY(Caffeine.open(QIODevice::ReadOnly));
    QApplication::clipboard()->setText(QString::fromLatin1(Caffeine.readAll()));
    QTest::keySequence(FWindow.get(), QKeySequence::Paste);
    QCOMPARE(FormulaOf(*FWindow), "C8 H10 N4 O2");
    QTest::keySequence(FWindow.get(), QKeySequence::Undo);
    QCOMPARE(Graph().GetNAtoms(), 0);
    QApplication::clipboard()->setText("no structure here");
    QVERIFY(!FWindow->PasteStructure());
    QCOMPARE(Graph().GetNAtoms(), 0);
  }

  // A SMILES string on the clipboard is read and laid out: every bond has a drawn length.
  void PastesSmilesFromTheClipboard() {
    struct Case {
      const char* smiles;
      const char* formula;
    };
    const Case Cases[] = {{"C", "C H4"},
                          {"CCO", "C2 H6 O"},
                          {"c1ccncc1 pyridine", "C5 H5 N"},
                          {"[Na+].[Cl-]", "Cl Na"}};
    for (const Case& C : Cases) {
      QApplication::clipboard()->setText(C.smiles);
      QVERIFY2(FWindow->PasteStructure(), C.smiles);
      QCOMPARE(FormulaOf(*FWindow), QString(C.formula));
      const bex::TCTab& T = Graph();
      for (int32_t a = 1; a <= T.GetNAtoms(); ++a)
        for (int32_t b = a + 1; b <= T.GetNAtoms(); ++b)
          QVERIFY2(std::hypot(T.GetCoords(a, 1) - T.GetCoords(b, 1),
                              T.GetCoords(a, 2) - T.GetCoords(b, 2)) > 0.5,
                   C.smiles);
    }
    // A mistyped SMILES is refused, saying where it goes wrong; the drawing stays.
    QApplication::clipboard()->setText("C1CC");
    QVERIFY(!FWindow->PasteStructure());
    QVERIFY2(FWindow->statusBar()->currentMessage().contains("column"),
             qPrintable(FWindow->statusBar()->currentMessage()));
    QCOMPARE(FormulaOf(*FWindow), QString("Cl Na"));
  }

  void CopiesMolfileText() {
    DrawEthanol();
    QTest::keySequence(FWindow.get(), QKeySequence::Copy);
    const QString Text = QApplication::clipboard()->text();
    QVERIFY(Text.contains("M  END"));
    QVERIFY(Text.contains(" O "));
  }

  void ExportsAPngShowingTheStructure() {
    ChooseTool("Benzene");
    Click(Widget()->rect().center());
    QTemporaryDir Dir;
    const QString Path = Dir.filePath("benzene.png");
    QVERIFY(FWindow->ExportPicture(Path));
    QImage Image(Path);
    QVERIFY(!Image.isNull());
    int Ink = 0;
    QRect Box;
    const QRgb Background = Image.pixel(Image.width() / 2, 20);
    for (int y = 10; y < Image.height() - 10; ++y)
      for (int x = 10; x < Image.width() - 10; ++x)
        if (Image.pixel(x, y) != Background) ++Ink, Box |= QRect(x, y, 1, 1);
    QVERIFY2(Ink > 100, qPrintable(QString::number(Ink)));
    // Six bonds of up to 60 pixels around the centre.
    QVERIFY(Box.width() > 60 && Box.height() > 60);
    QVERIFY(Box.contains(Image.rect().center()));
  }

  void RingTemplatesShareAnAtomOrABond() {
    struct Case {
      const char* name;
      chemdesk_view::RingAnchor anchor;
      int atoms, bonds;
    };
    const Case Cases[] = {
        {"alone", {{10, 10}, 0, {0, 0}}, 12, 12},
        {"spiro on atom 1", {{}, 1, {0, 0}}, 11, 12},
        {"fused on bond 1-2", {{}, 0, {1, 2}}, 10, 11},
    };
    for (const Case& C : Cases) {
      chemdesk_view::Sketch S;
      QVERIFY(chemdesk_view::AddRing(S, 6, true, {}));
      QVERIFY2(chemdesk_view::AddRing(S, 6, false, C.anchor), C.name);
      QCOMPARE(S.table->GetNAtoms(), C.atoms);
      QCOMPARE(static_cast<int>(Bonds(*S.table).size()), C.bonds);
      // Every new bond is one bond length long: no corner lands on another atom.
      for (int32_t a = 1; a <= S.table->GetNAtoms(); ++a)
        for (int32_t b = a + 1; b <= S.table->GetNAtoms(); ++b) {
          const double D = std::hypot(S.table->GetCoords(a, 1) - S.table->GetCoords(b, 1),
                                      S.table->GetCoords(a, 2) - S.table->GetCoords(b, 2));
          QVERIFY2(D > 0.5, C.name);
        }
    }
  }

  void DeletingAnAtomKeepsTheOtherStereoBonds() {
    chemdesk_view::Sketch S;
    QVERIFY(chemdesk_view::AddAtom(S, {}));
    for (int32_t From : {1, 2, 3}) QVERIFY(chemdesk_view::AddBondedCarbon(S, From));
    S.stereo = {{{1, 2}, bex::bstUp}, {{4, 3}, bex::bstDown}};
    QVERIFY(chemdesk_view::DeleteAtom(S, 2));  // atom 4 becomes atom 2
    QCOMPARE(S.table->GetNAtoms(), 3);
    QCOMPARE(S.stereo, (bex::TBondStereoMap{{{2, 3}, bex::bstDown}}));
    QCOMPARE(S.table->CheckConnect(2, 3), uint8_t{1});
    QCOMPARE(S.table->CheckConnect(1, 3), uint8_t{0});  // no bond across the deleted atom
  }

  // A pyridine ring with a chain being drawn, a wedge on it, the pointer over an atom.
  void SavesScreenshots() {
    FWindow->resize(720, 560);
    ChooseTool("Benzene");
    Click(Widget()->rect().center());
    MovePointer(Widget(), AtomPixel(FWindow->Graph(), 1));
    QTest::keyClick(FWindow.get(), Qt::Key_N);
    ChooseTool("Draw");
    Click(AtomPixel(FWindow->Graph(), 4));
    Click(AtomPixel(FWindow->Graph(), 7));
    MovePointer(Widget(), AtomPixel(FWindow->Graph(), 8));
    QTest::keyClick(FWindow.get(), Qt::Key_O);
    ChooseTool("Stereo");
    ClickBondNear(7, 8);
    ChooseTool("Draw");
    MovePointer(Widget(), AtomPixel(FWindow->Graph(), 8));
    QTest::qWait(100);  // lets the status bar lay out its new texts
    QVERIFY(FWindow->grab().save(CHEMDESK_EDITOR_SCREENSHOT));
  }

 private:
  bex::TCTab& Graph() { return *FWindow->Graph().Structure; }
  QWidget* Widget() { return FWindow->GraphWidget(); }

  void ChooseTool(const QString& Name) {
    auto* Bar = FWindow->findChild<QToolBar*>();
    QVERIFY(Bar != nullptr);
    for (QAction* Action : Bar->actions())
      if (Action->text() == Name) {
        QTest::mouseClick(Bar->widgetForAction(Action), Qt::LeftButton);
        return;
      }
    QFAIL(qPrintable("no tool " + Name));
  }

  void Click(QPoint At) {
    MovePointer(Widget(), At);
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, At);
  }

  // A click on the bond Narrow-Wide nearer Narrow, where the stereo tool puts a wedge's point.
  void ClickBondNear(int32_t Narrow, int32_t Wide) {
    const auto Between = [this, Narrow, Wide](int Axis) {
      return 0.55 * Graph().GetCoords(Narrow, Axis) + 0.45 * Graph().GetCoords(Wide, Axis);
    };
    Click(PixelOf(FWindow->Graph(), Between(1), Between(2)));
  }

  // The structure saved as a molfile and read back: the stereo codes of its bonds.
  bex::TBondStereoCodes SavedStereo(const QString& Path, bex::TMDLVersion Version) {
    if (!FWindow->SaveFile(Path, Version)) return {{{0, 0}, 0}};
    bex::TRecordReader Reader(Path.toStdString());
    bex::TMolRecord Record;
    if (!Reader.Next(Record) || !Record.Ok) return {{{0, 0}, 0}};
    return Record.BondStereos();
  }

  // Carbon, a bonded carbon, another one, and the last turned into oxygen by typing O.
  void DrawEthanol() {
    ChooseTool("Draw");
    Click(Widget()->rect().center());
    Click(AtomPixel(FWindow->Graph(), 1));
    Click(AtomPixel(FWindow->Graph(), 2));
    MovePointer(Widget(), AtomPixel(FWindow->Graph(), 3));
    QTest::keyClick(FWindow.get(), Qt::Key_O);
  }

  static size_t DataItemsOfRecord(const std::string& Path, int Number) {
    bex::TRecordReader Reader(Path);
    bex::TMolRecord Record;
    for (int k = 0; k < Number; ++k)
      if (!Reader.Next(Record)) return 0;
    return Record.DataItems.size();
  }

  std::unique_ptr<MainWindow> FWindow;
};

QTEST_MAIN(EditorTest)
#include "editor_test.moc"
