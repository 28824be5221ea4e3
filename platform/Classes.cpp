// Owner-managed lifetime and the Assign/AssignTo double dispatch.
#include "platform/Classes.h"

#include <algorithm>

#include "platform/Errors.h"

namespace bex {

void TPersistent::Assign(const TPersistent* Source) {
  // A null Source goes to AssignError, which is noreturn and throws, so the AssignTo call below
  // never runs on null.
  if (Source == nullptr) AssignError(Source);
  // Double dispatch: a Source class that can copy itself into this class overrides AssignTo, while
  // the base AssignTo throws EConvertError.
  Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) const {
  if (Dest == nullptr) throw EConvertError("Cannot assign " + ClassName() + " to nil");
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + Dest->ClassName());
}

void TPersistent::AssignError(const TPersistent* Source) const {
  const std::string from = Source ? "a " + Source->ClassName() : std::string("nil");
  throw EConvertError("Cannot assign " + from + " to a " + ClassName());
}

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  // Registering here makes the owner's destructor delete this object.
  if (FOwner) FOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  // Children unlink themselves as they go, so always delete the last one.
  while (!FComponents.empty()) delete FComponents.back();
  // This runs after the children are gone, so the owner drops this pointer from its list and will
  // not delete it a second time.
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::GetComponent(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) return nullptr;
  return FComponents[static_cast<size_t>(Index)];
}

void TComponent::InsertComponent(TComponent* Child) {
  FComponents.push_back(Child);
}

void TComponent::RemoveComponent(TComponent* Child) {
  FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), Child), FComponents.end());
}

}  // namespace bex
