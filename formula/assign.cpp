// Copying one TMolForm into another: formula, weight table, search state and display settings;
// the control's own state (size, visibility, callbacks) stays with each object.
#include "formula/BEX_cform.h"

namespace bex {

void TMolForm::Assign(const TPersistent* Source) {
  const auto* other = dynamic_cast<const TMolForm*>(Source);
  if (other == nullptr) {
    TGraphicControl::Assign(Source);
    return;
  }
  FAlignment = other->FAlignment;
  FColorBkg = other->FColorBkg;
  FColorTxt = other->FColorTxt;
  FBFLeng = other->FBFLeng;
  FPermutCnt = other->FPermutCnt;
  FMassBForm = other->FMassBForm;
  FTolBForm = other->FTolBForm;
  FUseDeuterium = other->FUseDeuterium;
  FShowAsText = other->FShowAsText;
  FTransparent = other->FTransparent;
  FFormulStr = other->FFormulStr;
  FAtNum = other->FAtNum;
  FAtWgt = other->FAtWgt;
  FAtCnt = other->FAtCnt;
  FIsotVis = other->FIsotVis;
  FLowBForm = other->FLowBForm;
  FHighBForm = other->FHighBForm;
  FWeightTable = other->FWeightTable;
  Refresh();
}

void TMolForm::AssignTo(TPersistent* Dest) const {
  // Only a formula object can take a formula; any other class refuses (never Dest->Assign,
  // which would hand the work straight back here).
  if (auto* other = dynamic_cast<TMolForm*>(Dest)) {
    other->Assign(this);
    return;
  }
  TGraphicControl::AssignTo(Dest);
}

}  // namespace bex
