// The graphic-control base of the visual components: size, visibility, font, a window surface
// its canvas draws on, Paint, Invalidate (which asks the host to repaint later through a
// callback), the design-time flag and mouse-move forwarding from the host.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Classes.h"
#include "platform/Set.h"

namespace bex {

/// A modifier key or mouse button held during a mouse event.
enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
/// Keyboard modifiers and mouse buttons held during a mouse event.
using TShiftState = TSet<TShiftStateItem>;

/// Bits of the key-state word of a mouse message.
///@{
inline constexpr uint16_t MK_LBUTTON = 0x0001;
inline constexpr uint16_t MK_RBUTTON = 0x0002;
inline constexpr uint16_t MK_SHIFT = 0x0004;
inline constexpr uint16_t MK_CONTROL = 0x0008;
inline constexpr uint16_t MK_MBUTTON = 0x0010;
inline constexpr uint16_t MK_ALT = 0x0080;  // the classic word has no Alt bit; this one is ours
///@}

/// The shift state of a key-state word; bits other than the MK_ ones are ignored.
TShiftState KeysToShiftState(uint16_t Keys);

/// A mouse message: key-state word and pointer position in client pixels.
struct TWMMouse {
  uint16_t Keys = 0;  ///< MK_ bits
  int16_t XPos = 0;   ///< pointer column
  int16_t YPos = 0;   ///< pointer row
};

/// The handler of OnMouseMove: the shift state and the pointer in client pixels.
using TMouseMoveEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;

/// A control without a window of its own: it paints onto a surface of its size, which the host
/// shows, and asks the host through OnInvalidate when it wants to be repainted later.
class TGraphicControl : public TComponent {
 public:
  /// A visible control of 100 x 50 pixels with a surface in the parent colour.
  explicit TGraphicControl(TComponent* AOwner = nullptr);

  /// The size in pixels. A new size makes a new surface in the parent colour, while the
  /// canvas keeps its settings. Like the other setters here it does not invalidate: the host
  /// that changes them repaints.
  ///@{
  int32_t GetWidth() const { return FWidth; }
  void SetWidth(int32_t Value);
  int32_t GetHeight() const { return FHeight; }
  void SetHeight(int32_t Value);
  ///@}
  /// The drawing area; the same as the size, as the control has no border.
  ///@{
  int32_t GetClientWidth() const { return FWidth; }
  int32_t GetClientHeight() const { return FHeight; }
  ///@}
  /// Whether the control shows; an invisible control does not paint (outside a designer).
  ///@{
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  ///@}
  /// True while the control is shown in a form designer rather than at run time.
  ///@{
  bool GetDesigning() const { return FDesigning; }
  void SetDesigning(bool Value) { FDesigning = Value; }
  ///@}

  /// The control's font, which painting copies onto a canvas.
  ///@{
  const TFont& GetFont() const { return FFont; }
  void SetFont(const TFont& Value) { FFont = Value; }
  ///@}
  /// The colour of what lies behind the control; a cleared surface shows it.
  ///@{
  TColor GetParentColor() const { return FParentColor; }
  void SetParentColor(TColor Value) { FParentColor = Value; }
  ///@}
  /// Device pixels per pixel of the surface (1 to 4), for high-density screens.
  double GetPixelRatio() const { return FSurface.GetPixelRatio(); }
  /// Sets the pixel ratio; the surface is made anew, cleared to the parent colour.
  void SetPixelRatio(double Value);

  /// The canvas of the control's window surface.
  TCanvas& GetCanvas() { return FSurface.GetCanvas(); }
  /// The window surface: Width x Height pixels, what the host shows.
  const TBitmap& GetSurface() const { return FSurface; }

  /// Draws the control onto its canvas; the base draws nothing.
  virtual void Paint() {}
  /// Clears the surface to the parent colour and paints: what a host calls when it handles
  /// an invalidation, so that a transparent control does not paint over its old picture.
  void Repaint();
  /// Asks the host to repaint later by calling OnInvalidate, when set.
  void Invalidate();

  /// Called by the host with each mouse-move message: calls MouseMove with the converted
  /// key state and position.
  void WMMouseMove(const TWMMouse& Message);
  /// Handles a mouse move; the base calls OnMouseMove, when set.
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);

  /// Set by the host: called whenever the control wants to be repainted later.
  std::function<void(TGraphicControl* Sender)> OnInvalidate;
  /// Set by the host: called by MouseMove with every mouse move over the control.
  TMouseMoveEvent OnMouseMove;
  std::string ClassName() const override { return "TGraphicControl"; }

 private:
  void RecreateSurface();

  int32_t FWidth = 100;
  int32_t FHeight = 50;
  bool FVisible = true;
  bool FDesigning = false;
  TFont FFont;
  TColor FParentColor = clBtnFace;
  TBitmap FSurface;
};

}  // namespace bex
