// The graphic-control base of the visual components: owner, size, visibility, a virtual Paint
// and Invalidate, which asks the host (through a callback) to repaint later.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Classes.h"

namespace bex {

class TGraphicControl : public TComponent {
 public:
  explicit TGraphicControl(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

  int32_t GetWidth() const { return FWidth; }
  void SetWidth(int32_t Value) { FWidth = Value; }
  int32_t GetHeight() const { return FHeight; }
  void SetHeight(int32_t Value) { FHeight = Value; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }

  /// Draws the control; the base draws nothing.
  virtual void Paint() {}
  /// Asks the host to repaint later by calling OnInvalidate, when set.
  void Invalidate() {
    if (OnInvalidate) OnInvalidate(this);
  }

  /// Set by the host: called whenever the control wants to be repainted later.
  std::function<void(TGraphicControl* Sender)> OnInvalidate;
  std::string ClassName() const override { return "TGraphicControl"; }

 private:
  int32_t FWidth = 100;
  int32_t FHeight = 50;
  bool FVisible = true;
};

}  // namespace bex
