// The body of the formula parser targets: parse, check the parts, print and parse back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "formula/BEX_cform.h"

namespace chemdesk_fuzz {

using FormulaParse = void (bex::TMolForm::*)(const std::string&);

/// Parses the bytes with Parse; aborts when a part rule or the print-and-parse round trip breaks.
void FuzzFormulaParser(const uint8_t* Data, size_t Size, FormulaParse Parse);

}  // namespace chemdesk_fuzz
