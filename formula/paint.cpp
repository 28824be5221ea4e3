// Painting of the formula control: symbols in the control's font with counts as subscripts and
// mass numbers as superscripts. The control draws nothing until the drawing layer is in place.
#include "formula/BEX_cform.h"

namespace bex {

void TMolForm::Paint() {}

}  // namespace bex
