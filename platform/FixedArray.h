// Fixed-capacity arrays indexed from a lower bound other than 0 (usually 1), as the data model
// counts atoms, formula parts and rings. An index outside the bounds never touches memory
// outside the storage: debug builds assert, release builds read a neutral value and drop writes.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace bex {

/// Count = Hi - Lo + 1 values of T indexed Lo..Hi, value-initialised, stored inside the object.
template <typename T, int Lo, int Hi>
class TFixedArray {
  static_assert(Hi >= Lo, "empty index range");

 public:
  static constexpr int Low = Lo;             ///< the first index
  static constexpr int High = Hi;            ///< the last index
  static constexpr int Count = Hi - Lo + 1;  ///< the number of values

  /// True when Index lies within Lo..Hi.
  static constexpr bool InRange(int Index) { return Index >= Lo && Index <= Hi; }

  /// The value at Index. Outside Lo..Hi a debug build asserts; a release build gives a fresh
  /// default value, so a read sees T{} and a write is dropped.
  ///@{
  T& operator[](int Index) {
    assert(InRange(Index));
    if (!InRange(Index)) return Scratch();
    return FItems[static_cast<size_t>(Index - Lo)];
  }
  const T& operator[](int Index) const {
    assert(InRange(Index));
    if (!InRange(Index)) return Scratch();
    return FItems[static_cast<size_t>(Index - Lo)];
  }
  ///@}

  /// Sets every value to Value.
  void Fill(const T& Value) { FItems.fill(Value); }
  /// The values from index Lo to Hi, for range-for and the standard algorithms.
  ///@{
  T* begin() { return FItems.data(); }
  T* end() { return FItems.data() + Count; }
  const T* begin() const { return FItems.data(); }
  const T* end() const { return FItems.data() + Count; }
  ///@}
  /// True when every value agrees.
  bool operator==(const TFixedArray&) const = default;

 private:
  // A fresh default value for every out-of-range access, so stray writes are dropped.
  T& Scratch() const {
    thread_local T sink{};
    sink = T{};
    return sink;
  }

  std::array<T, Count> FItems{};
};

}  // namespace bex
