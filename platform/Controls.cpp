// The graphic-control base: its window surface follows the control's size, and mouse messages
// from the host become MouseMove calls.
#include "platform/Controls.h"

#include <array>
#include <utility>

namespace bex {

TShiftState KeysToShiftState(uint16_t Keys) {
  // Each key-state bit paired with its shift-state item; a word of MK_SHIFT | MK_LBUTTON (0x0005)
  // gives {ssShift, ssLeft}.
  static constexpr std::array<std::pair<uint16_t, TShiftStateItem>, 6> kKeyStates = {{
      {MK_SHIFT, ssShift},
      {MK_CONTROL, ssCtrl},
      {MK_ALT, ssAlt},
      {MK_LBUTTON, ssLeft},
      {MK_RBUTTON, ssRight},
      {MK_MBUTTON, ssMiddle},
  }};
  TShiftState Shift;
  for (const auto& [Bit, State] : kKeyStates) {
    if (Keys & Bit) Shift.Include(State);
  }
  return Shift;
}

TGraphicControl::TGraphicControl(TComponent* AOwner) : TComponent(AOwner) {
  // The new control gets a 100 x 50 surface filled with the parent colour, clBtnFace unless
  // changed.
  RecreateSurface();
}

void TGraphicControl::RecreateSurface() {
  FSurface.SetSize(FWidth, FHeight);
  FSurface.Fill(FParentColor);
}

void TGraphicControl::SetWidth(int32_t Value) {
  // An unchanged width keeps the current picture; any other width refills the surface with the
  // parent colour.
  if (Value == FWidth) return;
  FWidth = Value;
  RecreateSurface();
}

void TGraphicControl::SetHeight(int32_t Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  RecreateSurface();
}

void TGraphicControl::SetPixelRatio(double Value) {
  // The ratios are compared exactly, so only an identical value skips the refill.
  if (Value == FSurface.GetPixelRatio()) return;
  FSurface.SetPixelRatio(Value);
  FSurface.Fill(FParentColor);
}

void TGraphicControl::Repaint() {
  // Clearing first means pixels that Paint leaves untouched show the parent colour, not the
  // previous frame.
  FSurface.Fill(FParentColor);
  Paint();
}

void TGraphicControl::Invalidate() {
  if (OnInvalidate) OnInvalidate(this);
}

void TGraphicControl::WMMouseMove(const TWMMouse& Message) {
  // XPos and YPos are widened from int16 to int32 and keep their sign, so a column of -3 arrives
  // as -3.
  MouseMove(KeysToShiftState(Message.Keys), Message.XPos, Message.YPos);
}

void TGraphicControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

}  // namespace bex
