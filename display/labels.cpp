// Atom labels: the element symbol with the implicit hydrogens its bonds and charge leave, and
// the charge itself; drawn centred on the atom in the atom's own colour and style.
#include <cstdlib>

#include "chemdata/BEX_CData.h"
#include "display/BEX_ChemGrph.h"

namespace bex {

namespace {

// Clipped drawing leaves out labels closer than this to the clip rectangle.
constexpr int32_t kLabelClipInset = 40;

constexpr bool IsNitrogenLike(int32_t AtNum) {
  return AtNum == 7 || AtNum == 15;
}
constexpr bool IsOxygenLike(int32_t AtNum) {
  return AtNum == 8 || AtNum == 16;
}

// The implicit hydrogens of a nitrogen, phosphorus, oxygen or sulfur atom, from v = 10 x charge
// + the sum of its bond codes; every other element gets none. The charge is written apart.
std::string HydrogenText(int32_t AtNum, int32_t v) {
  struct THydrogens {
    int32_t v;
    const char* Text;
  };
  static constexpr THydrogens kNitrogen[] = {{-9, "H"},  {0, "H3"},  {1, "H2"},  {2, "H"},
                                             {10, "H4"}, {11, "H3"}, {12, "H2"}, {13, "H"}};
  static constexpr THydrogens kOxygen[] = {{1, "H"}, {11, "H2"}, {12, "H"}};
  const auto Find = [v](const auto& Table) -> std::string {
    for (const THydrogens& Entry : Table)
      if (Entry.v == v) return Entry.Text;
    return "";
  };
  if (IsNitrogenLike(AtNum)) return Find(kNitrogen);
  if (IsOxygenLike(AtNum)) return Find(kOxygen);
  return "";
}

}  // namespace

int32_t TChemGraph::ConstructElemSymb(int32_t AtIx, std::string& Text) const {
  Text.clear();
  if (AtIx < 1 || AtIx > Structure->GetNAtoms()) return 0;
  const int32_t Charge = Structure->GetCharge(AtIx);
  int32_t v = 10 * Charge;
  for (int32_t Slot = 1; Slot <= Structure->GetNBonds(AtIx); ++Slot)
    v += Structure->GetTypConn(AtIx, Slot);
  const int32_t AtNum = Structure->GetAtNum(AtIx);
  Text = CElemSymb(AtNum) + HydrogenText(AtNum, v);
  if (Charge != 0) {
    const std::string Sign = Charge > 0 ? "+" : "-";
    Text += (std::abs(Charge) == 1 ? "" : std::to_string(std::abs(Charge))) + Sign;
  }
  return static_cast<int32_t>(Text.size());
}

int32_t TChemGraph::LabelLength(int32_t AtIx, TCGDispMode Mode) const {
  std::string Text;
  switch (Mode) {
    case dmNumbers:
      return AtIx <= 9 ? 1 : 2;
    case dmAllAtoms:
      return ConstructElemSymb(AtIx, Text);
    case dmHeteroOnly:
      if (Structure->GetAtNum(AtIx) == 6 && Structure->GetCharge(AtIx) == 0) return 0;
      return ConstructElemSymb(AtIx, Text);
    case dmSkeleton:
      return Structure->GetCharge(AtIx) == 0 ? 0 : ConstructElemSymb(AtIx, Text);
  }
  return 0;
}

std::string TChemGraph::LabelText(int32_t AtIx, TCGDispMode DispMode) const {
  if (DispMode == dmNumbers) return std::to_string(AtIx);
  std::string Text;
  ConstructElemSymb(AtIx, Text);
  return Text;
}

void TChemGraph::DispElemSymb(int32_t AtIx, TCGDispMode Mode, bool Clip, TCanvas& Canvas) const {
  const TPoint P = AtomPixel(AtIx);
  const auto Within = [](int64_t V, int64_t Low, int64_t High) {
    return Low + kLabelClipInset < V && V < High - kLabelClipInset;
  };
  if (Clip && !(Within(P.X, FClipBounds[diLeft], FClipBounds[diRight]) &&
                Within(P.Y, FClipBounds[diTop], FClipBounds[diBottom])))
    return;
  const std::string Text = LabelText(AtIx, Mode);
  const int32_t HalfWidth = Canvas.TextWidth(Text) / 2, HalfHeight = Canvas.TextHeight(Text) / 2;

  const auto Atb = static_cast<uint32_t>(Structure->GetAtomEntries(AtIx).AtDispAtb);
  TFont& Font = Canvas.GetFont();
  Font.SetColor(Atb & kDispUseMolColor ? FMolColor : Atb & kDispColorMask);
  TFontStyles Style;
  if (Atb & (1u << kDispAttribShift)) Style.Include(fsBold);
  if (Atb & (4u << kDispAttribShift)) Style.Include(fsItalic);
  Font.SetStyle(Style);
  if (Atb & (2u << kDispAttribShift)) {
    Canvas.GetBrush().SetColor(Font.GetColor());
    Font.SetColor(FColorBakG);
    Canvas.GetBrush().SetStyle(bsSolid);
  } else {
    Canvas.GetBrush().SetStyle(bsClear);
  }
  Canvas.TextOut(P.X - HalfWidth, P.Y - HalfHeight, Text);
}

}  // namespace bex
