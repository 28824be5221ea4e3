// Substructure search in aromatic form: both tables get the aromatic code on their aromatic
// bonds before the ordinary complete matcher compares bond types.
#include <bit>

#include "perception/Perception.h"

namespace bex {

void AromaticForm(const TCTab& Table, TCTab& Out) {
  Out.CopyFrom(Table);
  Kekulize(Out);
  const TAromaticity aromatic = PerceiveAromaticity(Out);
  for (int32_t at = 1; at <= Out.GetNAtoms(); ++at)
    for (uint64_t partners = aromatic.Bonds.Of(at); partners != 0; partners &= partners - 1) {
      const int32_t other = std::countr_zero(partners);
      if (other > at) Out.MakeConnection(at, other, btAromatic);
    }
}

const TCTab& TAromaticMatcher::Prepared(const TCTab& Query, TCTab& Form) {
  AromaticForm(Query, Form);
  return Form;
}

TAromaticMatcher::TAromaticMatcher(const TCTab& Query, TMatchOptions Options)
    : FMatcher(Prepared(Query, FQuery), [&Options] {
        Options.CompareBonds = true;
        return Options;
      }()) {}

bool TAromaticMatcher::Matches(const TCTab& Target, TAtomMapping* Mapping) const {
  TCTab form;
  AromaticForm(Target, form);
  return FMatcher.Matches(form, Mapping);
}

}  // namespace bex
