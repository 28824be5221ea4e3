// The recording canvas: a log of drawing calls and fixed text metrics.
#include "platform/RecordingCanvas.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iomanip>
#include <iterator>

#include "platform/Bitmap.h"

namespace bex {

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte character
// counts once.
int64_t CodePoints(const std::string& Text) {
  return std::count_if(Text.begin(), Text.end(),
                       [](char C) { return (static_cast<unsigned char>(C) & 0xC0) != 0x80; });
}

// Multiple x the font size, saturated to the int32 range.
int32_t TimesFontSize(int64_t Multiple, const TFont& Font) {
  // A negative size counts as 0, and the product is taken in 64 bits: 3 characters at size 12 give
  // 36, and a huge text is capped at INT32_MAX.
  const int64_t Size = std::max(Font.GetSize(), 0);
  return static_cast<int32_t>(std::min<int64_t>(Multiple * Size, INT32_MAX));
}

struct THexColor {
  TColor Color;
};

std::ostream& operator<<(std::ostream& Out, THexColor Value) {
  // The flags are saved because std::hex would otherwise stay set on Out; the fill character is
  // not part of the flags, so it is reset to a space separately.
  const auto Flags = Out.flags();
  Out << '#' << std::hex << std::setw(6) << std::setfill('0') << Value.Color;
  Out.flags(Flags);
  return Out << std::setfill(' ');
}

}  // namespace

std::ostream& operator<<(std::ostream& Out, const TCanvasCall& Call) {
  static constexpr std::array<const char*, 6> kOpNames = {"MoveTo",  "LineTo", "Rectangle",
                                                          "TextOut", "Draw",   "CopyRect"};
  // An Op past the name table prints "?" instead of reading beyond it.
  Out << (Call.Op < kOpNames.size() ? kOpNames[Call.Op] : "?") << '(';
  for (size_t I = 0; I < Call.Args.size(); ++I) Out << (I ? "," : "") << Call.Args[I];
  // Text is written only when non-empty, so a TextOut of "" reads like a call without text.
  if (!Call.Text.empty()) Out << ",\"" << Call.Text << '"';
  Out << ") pen " << THexColor{Call.Pen.GetColor()}
      << (Call.Pen.GetStyle() == psDash ? " dash" : " solid") << " w" << Call.Pen.GetWidth()
      << " brush " << THexColor{Call.Brush.GetColor()}
      << (Call.Brush.GetStyle() == bsClear ? " clear" : " solid") << " font " << Call.Font.GetName()
      << ' ' << Call.Font.GetSize() << (Call.Font.GetStyle().Contains(fsBold) ? " bold" : "")
      << (Call.Font.GetStyle().Contains(fsItalic) ? " italic" : "") << ' '
      << THexColor{Call.Font.GetColor()} << " copy mode " << int{Call.CopyMode};
  return Out;
}

void TRecordingCanvas::Record(TCanvasOp Op, std::vector<int32_t> Args, std::string Text) {
  // The current font, pen, brush and copy mode are stored as values in each call, so later changes
  // to the settings leave logged entries unchanged.
  FCalls.push_back(
      {Op, std::move(Args), std::move(Text), GetFont(), GetPen(), GetBrush(), GetCopyMode()});
}

void TRecordingCanvas::MoveTo(int32_t X, int32_t Y) {
  // The base MoveTo runs first so that whatever state it keeps is updated, unlike the other
  // overrides, which only log.
  TCanvas::MoveTo(X, Y);
  Record(coMoveTo, {X, Y});
}

void TRecordingCanvas::DrawLine(TPoint From, TPoint To) {
  // Logged under coLineTo with both end points, for example {0,-2,30,-2}.
  Record(coLineTo, {From.X, From.Y, To.X, To.Y});
}

void TRecordingCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  Record(coRectangle, {X1, Y1, X2, Y2});
}

void TRecordingCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
  Record(coTextOut, {X, Y}, Text);
}

int32_t TRecordingCanvas::TextWidth(const std::string& Text) const {
  return TimesFontSize(CodePoints(Text), GetFont());
}

int32_t TRecordingCanvas::TextHeight(const std::string&) const {
  // The text is ignored: every string, even an empty one, is twice the font size, so 24 at size
  // 12.
  return TimesFontSize(2, GetFont());
}

void TRecordingCanvas::Draw(int32_t X, int32_t Y, const TBitmap& Source) {
  // Only the bitmap's size is logged, not its pixels.
  Record(coDraw, {X, Y, Source.GetWidth(), Source.GetHeight()});
}

void TRecordingCanvas::CopyRect(const TRect& Dest, const TBitmap&, const TRect& SourceRect) {
  Record(coCopyRect, {Dest.Left, Dest.Top, Dest.Right, Dest.Bottom, SourceRect.Left, SourceRect.Top,
                      SourceRect.Right, SourceRect.Bottom});
}

std::vector<TCanvasCall> TRecordingCanvas::CallsOf(TCanvasOp Op) const {
  std::vector<TCanvasCall> Result;
  std::copy_if(FCalls.begin(), FCalls.end(), std::back_inserter(Result),
               [Op](const TCanvasCall& Call) { return Call.Op == Op; });
  // Copies of the matching calls in log order; an operation that was never called gives an empty
  // vector.
  return Result;
}

}  // namespace bex
