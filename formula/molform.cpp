// TMolForm as a data object: construction with water, the part accessors, the MolFormula
// property, clearing, and the refresh that every change of the formula ends with.
#include <algorithm>

#include "chemdata/BEX_CData.h"
#include "formula/BEX_cform.h"
#include "formula/mass_search_plan.h"

namespace bex {

// The text is set directly rather than scanned, so the parts are appended separately to match it.
TMolForm::TMolForm(TComponent* AOwner) : TGraphicControl(AOwner) {
  SetWidth(120);
  SetHeight(28);
  FFormulStr = "H2O";
  AppendPart(1, 1, 2);
  AppendPart(8, 16, 1);
}

TMolForm::~TMolForm() = default;

// Every change of the formula ends here: a transparent control is invalidated so that its parent
// is drawn beneath it, while an opaque one paints at once.
void TMolForm::Refresh() {
  if (FTransparent)
    Invalidate();
  else
    Paint();
}

void TMolForm::ShowIt() {
  Refresh();
}

// With no parts left and an empty text, the following refresh lays out nothing.
void TMolForm::Clear() {
  FFormulStr.clear();
  FBFLeng = 0;
  FAtNum.Fill(0);
  FAtWgt.Fill(0);
  FAtCnt.Fill(0);
  Refresh();
}

// Any index that IsPart rejects reads as 0, so callers can loop past the end without a check.
int32_t TMolForm::GetAtNum(int32_t idx) const {
  return IsPart(idx) ? FAtNum[idx] : 0;
}
int32_t TMolForm::GetAtWgt(int32_t idx) const {
  return IsPart(idx) ? FAtWgt[idx] : 0;
}
int32_t TMolForm::GetAtCnt(int32_t idx) const {
  return IsPart(idx) ? FAtCnt[idx] : 0;
}

// An element number outside 1..kMaxElement is ignored and the old value stays. None of these
// setters refresh the control.
void TMolForm::SetAtNum(int32_t idx, int32_t value) {
  if (IsPart(idx) && value >= 1 && value <= kMaxElement) FAtNum[idx] = static_cast<uint8_t>(value);
}

void TMolForm::SetAtWgt(int32_t idx, int32_t value) {
  if (IsPart(idx)) FAtWgt[idx] = static_cast<uint8_t>(value);
}

void TMolForm::SetAtCnt(int32_t idx, int32_t value) {
  if (IsPart(idx)) FAtCnt[idx] = static_cast<uint8_t>(value);
}

// A value of 0 is refused, so only Clear or SetParts can empty a formula.
void TMolForm::SetNumAtoms(int32_t value) {
  if (value >= 1 && value <= kMaxFormParts) FBFLeng = value;
}

// FBFLeng is set before the loop because each setter writes only to parts that IsPart accepts. A
// negative FLeng gives zero parts.
void TMolForm::SetParts(const TFormulaRec& Parts) {
  FBFLeng = std::clamp(Parts.FLeng, 0, kMaxFormParts);
  for (int32_t k = 1; k <= FBFLeng; ++k) {
    SetAtNum(k, Parts.AtNum[k]);
    SetAtWgt(k, Parts.AtWgt[k]);
    SetAtCnt(k, Parts.AtCnt[k]);
  }
}

void TMolForm::SetMolFormula(const std::string& text) {
  FFormulStr = text;
  ScanMolFormula(text);  // refreshes
}

}  // namespace bex
