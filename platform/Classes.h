// Component framework stand-ins: the object root, persistent assignment and owner-managed
// component lifetime that the library's classes build on.
#pragma once

#include <functional>
#include <string>
#include <vector>

/// Everything of the chemdesk library: element data, formulas, connection tables, the two
/// controls and the platform layer they stand on.
namespace bex {

/// The root of the library's classes.
class TObject {
 public:
  virtual ~TObject() = default;
  /// The class name used in error messages ("TMolForm").
  virtual std::string ClassName() const { return "TObject"; }
};

/// A change handler; Sender is the object that changed.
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
  /// Throws the EConvertError that refuses to copy Source into this object.
  [[noreturn]] void AssignError(const TPersistent* Source) const;
};

/// A persistent object with an optional owner. The owner destroys the components it owns;
/// a component destroyed before its owner removes itself from the owner's list.
class TComponent : public TPersistent {
 public:
  /// A component owned by AOwner, which will delete it (so it must come from new), or an
  /// ordinary object without owner when AOwner is null.
  explicit TComponent(TComponent* AOwner = nullptr);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  /// The owner given at construction; null for none.
  TComponent* GetOwner() const { return FOwner; }
  /// The number of components this one owns.
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  /// The owned component at 0-based Index, or nullptr outside the list.
  TComponent* GetComponent(int Index) const;
  /// A name for the host's use; empty when new.
  ///@{
  std::string GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  ///@}
  std::string ClassName() const override { return "TComponent"; }

 private:
  void InsertComponent(TComponent* Child);
  void RemoveComponent(TComponent* Child);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;  // owned: deleted in the destructor
  std::string FName;
};

}  // namespace bex
