// The structure control itself: construction, ownership of the table and the repaint that
// follows every property change and every change notification of the table.
#include "display/BEX_ChemGrph.h"

#include <utility>

namespace bex {

// The control owns its table and repaints whenever the table reports a change or a setter stores a
// new value. Setters go through Store, which skips equal values, so an unchanged setting paints
// nothing. Bond stereo is kept in a map keyed by ordered atom pairs, with plain bonds left out.
TChemGraph::TChemGraph(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetWidth(300);
  SetHeight(200);
  TFont& CanvasFont = GetCanvas().GetFont();
  CanvasFont.SetName("Courier New");
  CanvasFont.SetSize(14);
  CanvasFont.SetStyle({});
  // The default clip rectangle is larger than the control. Clipped drawing keeps bond ends 4
  // pixels inside it and labels 40 pixels inside it.
  FClipBounds[diLeft] = 0;
  FClipBounds[diTop] = 0;
  FClipBounds[diRight] = 800;
  FClipBounds[diBottom] = 600;
  Structure = std::make_unique<TCTab>();
  // The table is owned by the control, so the captured this lives at least as long as the handler.
  Structure->SetOnChange([this](TObject* Sender) { StructureHasChanged(Sender); });
  FSuppressPaint = false;
}

TChemGraph::~TChemGraph() = default;

template <typename T>
void TChemGraph::Store(T& Field, T Value) {
  if (Field == Value) return;
  Field = std::move(Value);
  Paint();
}

void TChemGraph::SetColorBakG(TColor Value) {
  Store(FColorBakG, Value);
}

void TChemGraph::SetMolColor(TColor Value) {
  Store(FMolColor, Value);
}

void TChemGraph::SetDispMode(TCGDispMode Value) {
  Store(FDispMode, Value);
}

void TChemGraph::SetFrameStyle(TFrameStyle Value) {
  Store(FFrameStyle, Value);
}

void TChemGraph::SetMaxbondleng(int32_t Value) {
  Store(FMaxBondLeng, Value);
}

void TChemGraph::SetDrawAsIs(bool Value) {
  Store(FDrawAsIs, Value);
}

void TChemGraph::SetYAxisUp(bool Value) {
  Store(FYAxisUp, Value);
}

TBondStereo TChemGraph::GetBondStereo(int32_t From, int32_t To) const {
  const auto Found = FBondStereo.find({From, To});
  return Found == FBondStereo.end() ? bstNone : Found->second;
}

void TChemGraph::SetBondStereo(int32_t From, int32_t To, TBondStereo Value) {
  // Changes are made on a copy so that Store compares whole maps. For example, SetBondStereo(3, 5,
  // bstUp) drops any (5, 3) entry and stores (3, 5).
  TBondStereoMap Changed = FBondStereo;
  // A bond has one direction of stereo at most; plain bonds are not stored.
  Changed.erase({To, From});
  if (Value == bstNone)
    Changed.erase({From, To});
  else
    Changed[{From, To}] = Value;
  SetBondStereos(std::move(Changed));
}

void TChemGraph::SetBondStereos(TBondStereoMap Value) {
  // Dropping bstNone entries keeps plain bonds absent, so maps that differ only in such entries
  // compare equal.
  std::erase_if(Value, [](const auto& Entry) { return Entry.second == bstNone; });
  Store(FBondStereo, std::move(Value));
}

void TChemGraph::SetColorScheme(TColorScheme Value) {
  if (Value == FColorScheme) return;
  FColorScheme = Value;
  const bool Classic = Value == csClassic;
  FColGrayLine = Classic ? clGray : clBtnShadow;
  FColWhiteLine = Classic ? clWhite : clBtnHighlight;
  Paint();
}

void TChemGraph::SetSuppressPaint(bool Value) {
  if (Value == FSuppressPaint) return;
  FSuppressPaint = Value;
  // Turning suppression off repaints at once, while turning it on paints nothing.
  if (!Value) Paint();
}

int32_t TChemGraph::GetClipBoundary(TDirection ix) const {
  // Indices past diBottom read as 0, and writes to them are ignored.
  return ix <= diBottom ? FClipBounds[ix] : 0;
}

void TChemGraph::SetClipBoundary(TDirection ix, int32_t ClipVal) {
  if (ix <= diBottom) FClipBounds[ix] = ClipVal;
}

void TChemGraph::StructureHasChanged(TObject*) {
  Paint();
}

}  // namespace bex
