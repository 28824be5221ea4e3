// A canvas that draws nothing and logs every drawing call with the settings in force, so tests
// can assert geometry exactly. Its text metrics are fixed and font-independent:
//   TextWidth  = number of characters (Unicode code points) x font size
//   TextHeight = 2 x font size
// with a font size below 0 taken as 0.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Canvas.h"

namespace bex {

/// The canvas operation of a logged call.
enum TCanvasOp : uint8_t { coMoveTo, coLineTo, coRectangle, coTextOut, coDraw, coCopyRect };

/// One logged call. Args by operation:
///   MoveTo {X, Y};  LineTo {FromX, FromY, ToX, ToY};  Rectangle {X1, Y1, X2, Y2};
///   TextOut {X, Y} with Text;  Draw {X, Y, SourceWidth, SourceHeight};
///   CopyRect {Dest Left, Top, Right, Bottom, Source Left, Top, Right, Bottom}.
struct TCanvasCall {
  TCanvasOp Op = coMoveTo;         ///< the operation
  std::vector<int32_t> Args;       ///< its numbers, as listed above
  std::string Text;                ///< the text of TextOut
  TFont Font;                      ///< the font at the time of the call
  TPen Pen;                        ///< the pen at the time of the call
  TBrush Brush;                    ///< the brush at the time of the call
  TCopyMode CopyMode = cmSrcCopy;  ///< the copy mode at the time of the call
  /// True when the calls agree in every field.
  friend bool operator==(const TCanvasCall&, const TCanvasCall&) = default;
};

/// A readable one-line form of Call, e.g. "LineTo(0,-2,30,-2) pen #000080 solid w1".
std::ostream& operator<<(std::ostream& Out, const TCanvasCall& Call);

/// The recording canvas: every call lands in GetCalls, and no pixel is drawn.
class TRecordingCanvas final : public TCanvas {
 public:
  void MoveTo(int32_t X, int32_t Y) override;
  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
  void TextOut(int32_t X, int32_t Y, const std::string& Text) override;
  int32_t TextWidth(const std::string& Text) const override;
  int32_t TextHeight(const std::string& Text) const override;
  void Draw(int32_t X, int32_t Y, const TBitmap& Source) override;
  void CopyRect(const TRect& Dest, const TBitmap& Source, const TRect& SourceRect) override;

  /// Every call so far, in order.
  const std::vector<TCanvasCall>& GetCalls() const { return FCalls; }
  /// The calls of one operation, in order.
  std::vector<TCanvasCall> CallsOf(TCanvasOp Op) const;
  /// Forgets the calls; the settings stay.
  void Clear() { FCalls.clear(); }

 protected:
  void DrawLine(TPoint From, TPoint To) override;

 private:
  void Record(TCanvasOp Op, std::vector<int32_t> Args, std::string Text = {});

  std::vector<TCanvasCall> FCalls;
};

}  // namespace bex
