// Hosting a graphic control in Qt: the control draws into its own surface, which is copied to the
// screen as it is; sizes and mouse moves go the other way.
#include "control_widget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/Bitmap.h"

namespace chemdesk_view {

namespace {

// The key-state word of a mouse message from Qt's buttons and modifiers.
uint16_t KeyState(const QMouseEvent& Event) {
  static const std::array<std::pair<Qt::KeyboardModifier, uint16_t>, 3> kModifiers = {{
      {Qt::ShiftModifier, bex::MK_SHIFT},
      {Qt::ControlModifier, bex::MK_CONTROL},
      {Qt::AltModifier, bex::MK_ALT},
  }};
  static const std::array<std::pair<Qt::MouseButton, uint16_t>, 3> kButtons = {{
      {Qt::LeftButton, bex::MK_LBUTTON},
      {Qt::RightButton, bex::MK_RBUTTON},
      {Qt::MiddleButton, bex::MK_MBUTTON},
  }};
  uint16_t Keys = 0;
  for (const auto& [Modifier, Bit] : kModifiers)
    if (Event.modifiers() & Modifier) Keys |= Bit;
  for (const auto& [Button, Bit] : kButtons)
    if (Event.buttons() & Button) Keys |= Bit;
  return Keys;
}

// A client coordinate as the 16-bit value a mouse message carries.
int16_t MessageCoordinate(double Value) {
  constexpr double kMin = std::numeric_limits<int16_t>::min();
  constexpr double kMax = std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(std::clamp(Value, kMin, kMax));
}

}  // namespace

ControlWidget::ControlWidget(bex::TGraphicControl& Control, QWidget* Parent)
    : QWidget(Parent), FControl(Control) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  FControl.OnInvalidate = [this](bex::TGraphicControl*) { update(); };
}

ControlWidget::~ControlWidget() {
  FControl.OnInvalidate = nullptr;
}

QSize ControlWidget::sizeHint() const {
  return {FControl.GetWidth(), FControl.GetHeight()};
}

void ControlWidget::paintEvent(QPaintEvent*) {
  const bex::TPixelRows Rows = FControl.GetSurface().GetPixelRows();
  QPainter Painter(this);
  if (Rows.Data == nullptr) return;
  QImage Image(Rows.Data, Rows.Width, Rows.Height, Rows.Stride, QImage::Format_RGB32);
  Image.setDevicePixelRatio(FControl.GetPixelRatio());
  Painter.drawImage(0, 0, Image);
}

void ControlWidget::resizeEvent(QResizeEvent*) {
  FitControl();
}

// The control takes the widget's size and the screen's pixel density and paints anew. A control
// that sets its own height while painting (a formula follows its font) keeps that height.
void ControlWidget::FitControl() {
  FControl.SetPixelRatio(devicePixelRatioF());
  FControl.SetWidth(width());
  FControl.SetHeight(height());
  FControl.Repaint();
  if (FControl.GetHeight() != height()) setFixedHeight(FControl.GetHeight());
  update();
}

void ControlWidget::ForwardMouseMove(QMouseEvent* Event) {
  const QPointF Position = Event->position();
  FLastMove = {KeyState(*Event), MessageCoordinate(Position.x()), MessageCoordinate(Position.y())};
  FControl.WMMouseMove(*FLastMove);
}

void ControlWidget::RepeatMouseMove() {
  if (FLastMove) FControl.WMMouseMove({0, FLastMove->XPos, FLastMove->YPos});
}

void ControlWidget::mouseMoveEvent(QMouseEvent* Event) {
  ForwardMouseMove(Event);
}

void ControlWidget::mousePressEvent(QMouseEvent* Event) {
  ForwardMouseMove(Event);
  emit clicked(Event->modifiers());
  emit pressed(Event->position());
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* Event) {
  ForwardMouseMove(Event);
  emit released(Event->position());
}

}  // namespace chemdesk_view
