// Helpers shared by the window tests: showing the window, where the control drew a point, and
// the pointer moving as the window system reports it.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include "main_window.h"
#include "platform/SysUtils.h"

namespace chemdesk_view::testing {

/// Shows the window and waits until it is on screen and active (menu shortcuts reach only the
/// active window).
inline void ShowAndActivate(MainWindow& Window) {
  Window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&Window));
  Window.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&Window));
}

/// The widget pixel at which the control draws the structure point (X, Y).
inline QPoint PixelOf(bex::TChemGraph& Graph, double X, double Y) {
  const bex::TTransForm& T = Graph.GetTransForm();
  const double YSign = Graph.GetYAxisUp() ? -1.0 : 1.0;
  return {static_cast<int>(bex::Round(X * T.Scale + T.XOffset)),
          static_cast<int>(bex::Round(YSign * Y * T.Scale + T.YOffset))};
}

/// The widget pixel at which the control drew the atom.
inline QPoint AtomPixel(bex::TChemGraph& Graph, int32_t Atom) {
  return PixelOf(Graph, Graph.Structure->GetCoords(Atom, 1), Graph.Structure->GetCoords(Atom, 2));
}

/// The pointer moving to Position over the widget, as the window system reports it.
inline void MovePointer(QWidget* Widget, QPoint Position, Qt::KeyboardModifiers Modifiers = {},
                        Qt::MouseButtons Buttons = Qt::NoButton) {
  QMouseEvent Move(QEvent::MouseMove, Position, Widget->mapToGlobal(Position), Qt::NoButton,
                   Buttons, Modifiers);
  QApplication::sendEvent(Widget, &Move);
}

}  // namespace chemdesk_view::testing
