// Laying out the formula picture: symbols in the font's size, mass numbers as superscripts and
// counts as subscripts in a smaller size, one after another from the left; and where the strip
// is cut and placed for the control's alignment.
#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "chemdata/BEX_CData.h"
#include "formula/BEX_cform.h"
#include "formula/paint_layout.h"
#include "platform/SysUtils.h"

namespace bex {

namespace {

int32_t ClampToInt32(int64_t Value) {
  return static_cast<int32_t>(std::clamp<int64_t>(Value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Places texts left to right from column 1, each advancing the pen by its width measured on
// the canvas in its own size.
class TLayoutPen {
 public:
  explicit TLayoutPen(TCanvas& Canvas) : FCanvas(Canvas), FSize(Canvas.GetFont().GetSize()) {}

  void Write(std::string Text, int32_t Y, int32_t Size) {
    FCanvas.GetFont().SetSize(Size);
    const int32_t Width = FCanvas.TextWidth(Text);
    FCanvas.GetFont().SetSize(FSize);
    FLayout.Texts.push_back({FLayout.End, Y, Size, std::move(Text)});
    FLayout.End = ClampToInt32(int64_t{FLayout.End} + Width);
  }

  TFormulaLayout Take() { return std::move(FLayout); }

 private:
  TCanvas& FCanvas;
  int32_t FSize;
  TFormulaLayout FLayout;
};

}  // namespace

int32_t SmallFontSize(int32_t Size) {
  return ClampToInt32(Round(Size * 0.8) + 1);
}

int32_t FormulaHeight(TCanvas& Canvas) {
  TFont& Font = Canvas.GetFont();
  const int32_t Size = Font.GetSize();
  Font.SetSize(SmallFontSize(Size));
  const int32_t LineHeight = Canvas.TextHeight("M");
  Font.SetSize(Size);
  return ClampToInt32(int64_t{2} * LineHeight);
}

TFormulaLayout TMolForm::LayoutFormula(TCanvas& Canvas, int32_t Height) const {
  const int32_t Size = Canvas.GetFont().GetSize();
  const int32_t Small = SmallFontSize(Size);
  const int32_t SymbolTop = Height / 5;
  const int32_t CountTop = ClampToInt32(int64_t{Height / 4} + Small);
  TLayoutPen Pen(Canvas);
  if (FShowAsText) {
    Pen.Write(FFormulStr, SymbolTop, Size);
    return Pen.Take();
  }
  for (int32_t k = 1; k <= FBFLeng; ++k) {
    const int32_t AtNr = FAtNum[k], AtWt = FAtWgt[k], Count = FAtCnt[k];
    // A part without an element or without atoms shows nothing, as it prints as nothing.
    if (AtNr < 1 || AtNr > kMaxElement || Count < 1) continue;
    const bool Deuterium = FUseDeuterium && AtNr == 1 && AtWt == 2;
    const bool ShowMass = !Deuterium && (FIsotVis == ivAlways ||
                                         (FIsotVis == ivSpecial && AtWt != IntAtWeight(AtNr)));
    if (ShowMass) Pen.Write(std::to_string(AtWt), 0, Small);
    Pen.Write(Deuterium ? "D" : CElemSymb(AtNr), SymbolTop, Size);
    if (Count > 1) Pen.Write(std::to_string(Count), CountTop, Small);
  }
  return Pen.Take();
}

// The texts start at column 1; a strip that fits is copied from column 0 so that source and
// destination are equally wide and the glyphs are not stretched by a column.
TStripPlacement PlaceStrip(TAlignment Alignment, int32_t End, int32_t Width, int32_t Height) {
  if (Alignment == taLeftJustify) {
    const TRect Strip{1, 1, End, Height};
    return {Strip, Strip};
  }
  Width = std::max(Width, 0);
  TRect Source{0, 1, End, Height};
  int32_t Shown = End;
  if (End > Width) {
    const int32_t Cut = Alignment == taCenter ? (End - Width) / 2 : End - Width;
    Source = {Cut, 1, Cut + Width, Height};
    Shown = Width;
  }
  const int32_t Left = Alignment == taCenter ? (Width - Shown) / 2 : Width - Shown;
  return {Source, {Left, 1, Left + Shown, Height}};
}

void WriteTexts(TCanvas& Canvas, const std::vector<TFormulaText>& Texts) {
  TFont& Font = Canvas.GetFont();
  const int32_t Size = Font.GetSize();
  for (const TFormulaText& Text : Texts) {
    Font.SetSize(Text.Size);
    Canvas.TextOut(Text.X, Text.Y, Text.Text);
  }
  Font.SetSize(Size);
}

}  // namespace bex
