// Drives the viewer window as a person would: opens caffeine, points at atoms and reads the
// status bar, clicks rings and a chain and reads the atoms' highlight, steps through an SD file,
// exports the picture and saves a screenshot of the window.
#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <set>
#include <vector>

#include "control_widget.h"
#include "main_window.h"
#include "platform/SysUtils.h"
#include "window_testing.h"

using chemdesk_view::MainWindow;
using chemdesk_view::testing::AtomPixel;
using chemdesk_view::testing::MovePointer;

namespace {

// The colour the tests expect on highlighted atoms; HighlightedAtoms compares against it.
constexpr bex::TColor kHighlight = 0xFF0000;

// Flattens x, y and z of every atom in order, so two snapshots are equal only if no coordinate
// moved.
std::vector<float> Coordinates(bex::TChemGraph& Graph) {
  std::vector<float> Values;
  for (int32_t Atom = 1; Atom <= Graph.Structure->GetNAtoms(); ++Atom)
    for (int d = 1; d <= 3; ++d) Values.push_back(Graph.Structure->GetAtomEntries(Atom).Coords[d]);
  return Values;
}

// The atoms whose labels are drawn bold in the highlight colour, not in the structure colour.
std::set<int32_t> HighlightedAtoms(bex::TChemGraph& Graph) {
  std::set<int32_t> Atoms;
  for (int32_t Atom = 1; Atom <= Graph.Structure->GetNAtoms(); ++Atom) {
    // An atom counts only when all three hold: it does not take the molecule colour, it has the
    // highlight colour, and its visual attribute is 1.
    const auto Bits = static_cast<uint32_t>(Graph.Structure->GetAtomEntries(Atom).AtDispAtb);
    if (!(Bits & bex::kDispUseMolColor) && Graph.GetAtColor(Atom) == kHighlight &&
        Graph.GetVisAttrib(Atom) == 1)
      Atoms.insert(Atom);
  }
  return Atoms;
}

}  // namespace

class ViewerTest : public QObject {
  Q_OBJECT

 private slots:
  // Each test gets a new window with caffeine open; a failed open fails that test in init.
  void init() {
    FWindow = std::make_unique<MainWindow>();
    chemdesk_view::testing::ShowAndActivate(*FWindow);
    QVERIFY(FWindow->OpenFile(CHEMDESK_EXAMPLES "/caffeine.mol"));
  }
  // Destroying the window after each test keeps highlights and open records from carrying into the
  // next test.
  void cleanup() { FWindow.reset(); }

  void PointerNamesTheAtomUnderIt_data() {
    QTest::addColumn<int>("atom");
    QTest::addColumn<QString>("text");
    // The comma ends the expected prefix, so "atom 1 N," cannot be matched by the text for atom 10
    // or 12.
    QTest::newRow("ring nitrogen") << 1 << "atom 1 N,";
    QTest::newRow("carbonyl oxygen") << 10 << "atom 10 O,";
    QTest::newRow("methyl carbon") << 12 << "atom 12 C,";
  }
  void PointerNamesTheAtomUnderIt() {
    QFETCH(int, atom);
    QFETCH(QString, text);
    bex::TChemGraph& Graph = FWindow->Graph();
    // AtomPixel rounds to a whole pixel, so the pointer lands up to half a pixel off the atom's
    // centre.
    MovePointer(FWindow->GraphWidget(), AtomPixel(Graph, atom));
    QVERIFY2(FWindow->PointerText().startsWith(text), qPrintable(FWindow->PointerText()));
    // A pixel off the atom's centre is a small distance in structure units.
    const double Distance = FWindow->PointerText().section("distance ", 1).toDouble();
    // 1 / Scale is one pixel in structure units, which bounds the error from that rounding.
    QVERIFY(Distance < 1.0 / Graph.GetTransForm().Scale);
  }

  void ClickHighlightsRingOrChain_data() {
    QTest::addColumn<int>("atom");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<std::vector<int32_t>>("expected");
    QTest::newRow("six-membered ring") << 1 << false << std::vector<int32_t>{1, 2, 3, 4, 5, 6};
    QTest::newRow("five-membered ring") << 8 << false << std::vector<int32_t>{4, 5, 7, 8, 9};
    // Shift on methyl carbon 12 expects the chain from it to ring atom 1, not a ring.
    QTest::newRow("methyl chain with shift") << 12 << true << std::vector<int32_t>{1, 12};
    QTest::newRow("no ring at a methyl") << 13 << false << std::vector<int32_t>{};
  }
  void ClickHighlightsRingOrChain() {
    QFETCH(int, atom);
    QFETCH(bool, shift);
    QFETCH(std::vector<int32_t>, expected);
    bex::TChemGraph& Graph = FWindow->Graph();
    QTest::mouseClick(FWindow->GraphWidget(), Qt::LeftButton,
                      shift ? Qt::ShiftModifier : Qt::NoModifier, AtomPixel(Graph, atom));
    // Compared as sets, so the order in which atoms are found does not matter; an empty
    // expectation requires that no atom is highlighted.
    QCOMPARE(HighlightedAtoms(Graph), std::set<int32_t>(expected.begin(), expected.end()));
  }

  void SecondClickMovesTheHighlight() {
    bex::TChemGraph& Graph = FWindow->Graph();
    QTest::mouseClick(FWindow->GraphWidget(), Qt::LeftButton, {}, AtomPixel(Graph, 1));
    QTest::mouseClick(FWindow->GraphWidget(), Qt::LeftButton, {}, AtomPixel(Graph, 8));
    QCOMPARE(HighlightedAtoms(Graph), (std::set<int32_t>{4, 5, 7, 8, 9}));
    // The second click replaces the first highlight, so atom 1 of the six-membered ring must have
    // lost its visual attribute.
    QCOMPARE(Graph.GetVisAttrib(1), uint8_t{0});
  }

  // The formula string ends with a space after the last element count.
  void FormulaShowsTheStructure() { QCOMPARE(FWindow->Formula().AsString(0), "C8 H10 N4 O2 "); }

  void StepsThroughSDRecords() {
    QVERIFY(FWindow->OpenFile(CHEMDESK_EXAMPLES "/solvents.sdf"));
    // Shown is taken once. The later name checks hold only if ShowRecord refills this same table
    // rather than swapping in another.
    const bex::TCTab& Shown = *FWindow->Graph().Structure;
    const std::string First = Shown.GetStrucName();
    QVERIFY(FWindow->ShowRecord(2));
    QVERIFY(Shown.GetStrucName() != First);
    // Records count from 1, so 0 is refused, and 5 lies past the records of this file.
    QVERIFY(!FWindow->ShowRecord(0));
    QVERIFY(!FWindow->ShowRecord(5));
    QVERIFY(FWindow->ShowRecord(1));
    QCOMPARE(Shown.GetStrucName(), First);
  }

  void LaysOutRecordsWithoutCoordinates() {
    QTemporaryDir Dir;
    const QString Path = Dir.filePath("phenol.smi");
    QFile File(Path);
    QVERIFY(File.open(QIODevice::WriteOnly));
    // A SMILES line carries no coordinates, so phenol's seven heavy atoms must be placed by the
    // layout step.
    File.write("c1ccccc1O phenol\n");
    File.close();
    QVERIFY(FWindow->OpenFile(Path));
    const bex::TCTab& Shown = *FWindow->Graph().Structure;
    QCOMPARE(Shown.GetNAtoms(), 7);
    std::set<std::pair<float, float>> Points;
    for (int32_t Atom = 1; Atom <= Shown.GetNAtoms(); ++Atom)
      Points.insert({Shown.GetCoords(Atom, 1), Shown.GetCoords(Atom, 2)});
    // Seven distinct points show that the atoms were spread out rather than left on one point.
    QCOMPARE(static_cast<int>(Points.size()), 7);
  }

  // The window relaxes towards the mean bond length of the drawing.
  void RelaxingNeverLowersTheScore() {
    bex::TChemGraph& Graph = FWindow->Graph();
    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0, CentX = 0, CentY = 0;
    // The ideal length is the rounded return of CalcMolExtents; the extents outputs are unused.
    const double Ideal =
        bex::Round(Graph.Structure->CalcMolExtents(MinX, MinY, MaxX, MaxY, CentX, CentY));
    const std::vector<float> Start = Coordinates(Graph);
    const double Before = Graph.ShapeScore(Ideal);
    FWindow->RelaxLayout();
    QVERIFY(Graph.ShapeScore(Ideal) >= Before);
    // Besides not scoring worse, relaxing must move some coordinate and must leave painting
    // switched back on.
    QVERIFY(Coordinates(Graph) != Start);
    QVERIFY(!Graph.GetSuppressPaint());
  }

  void ExportsPngAndSvg() {
    QTemporaryDir Dir;
    QVERIFY(FWindow->ExportPicture(Dir.filePath("c.png")));
    QVERIFY(FWindow->ExportPicture(Dir.filePath("c.svg")));
    QFile Svg(Dir.filePath("c.svg"));
    QVERIFY(Svg.open(QIODevice::ReadOnly));
    QVERIFY(Svg.readAll().contains("<svg"));
    // A path in a directory that does not exist must make the export return false.
    QVERIFY(!FWindow->ExportPicture(Dir.filePath("missing/c.png")));
  }

  // All atoms labelled, the six-membered ring highlighted and the pointer over atom 1.
  void SavesScreenshot() {
    bex::TChemGraph& Graph = FWindow->Graph();
    // Labels every atom so that the screenshot shows them all.
    Graph.SetDispMode(bex::dmAllAtoms);
    // Clicking atom 1 highlights its six-membered ring before the pointer moves over it for the
    // status text.
    QTest::mouseClick(FWindow->GraphWidget(), Qt::LeftButton, {}, AtomPixel(Graph, 1));
    MovePointer(FWindow->GraphWidget(), AtomPixel(Graph, 1));
    QVERIFY(FWindow->PointerText().startsWith("atom 1 N,"));
    QTest::qWait(100);  // lets the status bar lay out its new texts
    // grab renders the whole window, status bar included, into the file named by
    // CHEMDESK_SCREENSHOT.
    QVERIFY(FWindow->grab().save(CHEMDESK_SCREENSHOT));
  }

 private:
  // Owned by the fixture and recreated in init for each test.
  std::unique_ptr<MainWindow> FWindow;
};

// QTEST_MAIN supplies main: it creates the application and runs each private slot as a test, with
// init and cleanup around each one.
QTEST_MAIN(ViewerTest)
#include "viewer_test.moc"
