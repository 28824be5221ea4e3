// The control's display settings. Each setter acts only on a change: colours repaint at once,
// the others refresh (a transparent control is invalidated so its parent shows through).
#include "formula/BEX_cform.h"

namespace bex {

namespace {

template <typename T, typename Then>
void StoreIfChanged(T& Field, T Value, Then AfterChange) {
  if (Field == Value) return;
  Field = Value;
  AfterChange();
}

}  // namespace

void TMolForm::SetColorBkg(TColor value) {
  StoreIfChanged(FColorBkg, value, [this] { Paint(); });
}

void TMolForm::SetColorTxt(TColor value) {
  StoreIfChanged(FColorTxt, value, [this] { Paint(); });
}

void TMolForm::SetIsotVis(TIsotVisib value) {
  StoreIfChanged(FIsotVis, value, [this] { Refresh(); });
}

void TMolForm::SetShowAsText(bool value) {
  StoreIfChanged(FShowAsText, value, [this] { Refresh(); });
}

void TMolForm::SetUseDeuter(bool value) {
  StoreIfChanged(FUseDeuterium, value, [this] { Refresh(); });
}

void TMolForm::SetAlignment(TAlignment value) {
  StoreIfChanged(FAlignment, value, [this] { Refresh(); });
}

// Refresh reads the new value: becoming transparent invalidates, becoming opaque paints.
void TMolForm::SetTransparent(bool value) {
  StoreIfChanged(FTransparent, value, [this] { Refresh(); });
}

}  // namespace bex
