// A Qt widget that hosts one graphic control: it shows the control's window surface, gives the
// control its size and pixel ratio, and forwards mouse moves with the key state.
#pragma once

#include <QWidget>
#include <optional>

#include "platform/Controls.h"

namespace chemdesk_view {

class ControlWidget : public QWidget {
  Q_OBJECT

 public:
  /// Hosts Control, which must outlive the widget; the widget repaints when the control asks.
  explicit ControlWidget(bex::TGraphicControl& Control, QWidget* Parent = nullptr);
  ~ControlWidget() override;

  QSize sizeHint() const override;
  /// Reports the pointer's last position to the control again, without buttons or keys: after
  /// the picture changed under a pointer that stood still.
  void RepeatMouseMove();

 signals:
  /// A mouse button went down; the control has seen a move to that point first.
  void clicked(Qt::KeyboardModifiers Modifiers);
  /// The same, with the point in widget pixels.
  void pressed(QPointF Position);
  /// A mouse button came up at Position; the control has seen a move to that point first.
  void released(QPointF Position);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;

 private:
  void ForwardMouseMove(QMouseEvent* Event);
  void FitControl();

  bex::TGraphicControl& FControl;
  std::optional<bex::TWMMouse> FLastMove;
};

}  // namespace chemdesk_view
