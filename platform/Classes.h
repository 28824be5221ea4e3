// Component framework stand-ins: the object root, persistent assignment and owner-managed
// component lifetime that the library's classes build on.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bex {

class TObject {
 public:
  virtual ~TObject() = default;
  /// The class name used in error messages, e.g. "TMolForm".
  virtual std::string ClassName() const { return "TObject"; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

/// An object whose state can be copied from another with Assign.
class TPersistent : public TObject {
 public:
  /// Copies Source into this object; throws EConvertError when Source's class is foreign.
  /// The default asks Source to AssignTo this object.
  virtual void Assign(const TPersistent* Source);
  std::string ClassName() const override { return "TPersistent"; }

 protected:
  /// Copies this object into Dest; throws EConvertError when Dest's class is foreign.
  virtual void AssignTo(TPersistent* Dest) const;
  [[noreturn]] void AssignError(const TPersistent* Source) const;
};

/// A persistent object with an optional owner. The owner destroys the components it owns;
/// a component destroyed before its owner removes itself from the owner's list.
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner = nullptr);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* GetOwner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  /// The owned component at 0-based Index, or nullptr outside the list.
  TComponent* GetComponent(int Index) const;
  std::string GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  std::string ClassName() const override { return "TComponent"; }

 private:
  void InsertComponent(TComponent* Child);
  void RemoveComponent(TComponent* Child);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;  // owned: deleted in the destructor
  std::string FName;
};

}  // namespace bex
