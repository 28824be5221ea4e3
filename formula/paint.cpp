// Painting of the formula control: the texts are written on a strip in colour and on a mask in
// black on white, the strip is cut to the control around the alignment, and the picture goes on
// the canvas either opaque or, through the mask, over what the canvas already shows.
#include <algorithm>

#include "formula/BEX_cform.h"
#include "formula/paint_layout.h"
#include "platform/Bitmap.h"

namespace bex {

namespace {

// Gives Bitmap the control's font and fills it with Background, which text boxes keep too.
void PrepareBitmap(TBitmap& Bitmap, const TFont& Font, TColor Background) {
  TCanvas& Canvas = Bitmap.GetCanvas();
  Canvas.GetFont() = Font;
  Canvas.GetBrush().SetColor(Background);
  Canvas.GetPen().SetColor(Background);
  Canvas.Rectangle(0, 0, Bitmap.GetWidth(), Bitmap.GetHeight());
}

// The strip in text colour on Background, or the mask (black glyphs on white).
void DrawStrip(TBitmap& Strip, const TFont& Font, TColor Background, TColor Ink,
               const TFormulaLayout& Layout) {
  PrepareBitmap(Strip, Font, Background);
  Strip.GetCanvas().GetFont().SetColor(Ink);
  WriteTexts(Strip.GetCanvas(), Layout.Texts);
}

// Opaque: the picture replaces what Target shows. Transparent: the mask blackens the glyph
// pixels, then the picture, black elsewhere, is ORed in, so only the glyphs change.
void ShowPicture(TCanvas& Target, const TBitmap& Picture, const TBitmap& Mask,
                 const TStripPlacement& Place, bool Transparent) {
  if (Transparent) {
    Target.SetCopyMode(cmSrcAnd);
    Target.CopyRect(Place.Dest, Mask, Place.Source);
    Target.SetCopyMode(cmSrcPaint);
  } else {
    Target.SetCopyMode(cmSrcCopy);
  }
  Target.Draw(0, 0, Picture);
  Target.SetCopyMode(cmSrcCopy);
}

}  // namespace

void TMolForm::DrawPicture(TCanvas& Target) const {
  Target.GetFont() = GetFont();
  const int32_t Width = std::max(GetWidth(), 0);
  const int32_t Height = GetHeight();
  const double Ratio = GetPixelRatio();
  const TFormulaLayout Layout = LayoutFormula(Target, Height);
  const TStripPlacement Place = PlaceStrip(FAlignment, Layout.End, Width, Height);
  const TColor Background = FTransparent ? clBlack : FColorBkg;

  // The strip holds the whole formula, however much wider than the control it is, so that
  // every alignment can cut its part from it.
  TBitmap Strip(Layout.End, Height, Ratio);
  DrawStrip(Strip, GetFont(), Background, FColorTxt, Layout);
  TBitmap Mask(Layout.End, Height, Ratio);
  DrawStrip(Mask, GetFont(), clWhite, clBlack, Layout);
  TBitmap Picture(Width, Height, Ratio);
  PrepareBitmap(Picture, GetFont(), Background);
  Picture.GetCanvas().CopyRect(Place.Dest, Strip, Place.Source);
  ShowPicture(Target, Picture, Mask, Place, FTransparent);
}

void TMolForm::Paint() {
  if (!GetVisible() && !GetDesigning()) return;
  TCanvas& Canvas = GetCanvas();
  Canvas.GetFont() = GetFont();
  SetHeight(FormulaHeight(Canvas));
  DrawPicture(Canvas);
}

bool TMolForm::SavePictureToFile(const std::string& FileName) {
  Repaint();
  return GetSurface().SaveToFile(FileName);
}

bool TMolForm::SavePictureToStream(std::ostream& Out) {
  Repaint();
  return GetSurface().SaveToStream(Out);
}

}  // namespace bex
