// Fixed-capacity arrays indexed from a lower bound other than 0 (usually 1), as the data model
// counts atoms, formula parts and rings. An index outside the bounds never touches memory
// outside the storage: debug builds assert, release builds read a neutral value and drop writes.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace bex {

template <typename T, int Lo, int Hi>
class TFixedArray {
  static_assert(Hi >= Lo, "empty index range");

 public:
  static constexpr int Low = Lo;
  static constexpr int High = Hi;
  static constexpr int Count = Hi - Lo + 1;

  static constexpr bool InRange(int Index) { return Index >= Lo && Index <= Hi; }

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

  void Fill(const T& Value) { FItems.fill(Value); }
  T* begin() { return FItems.data(); }
  T* end() { return FItems.data() + Count; }
  const T* begin() const { return FItems.data(); }
  const T* end() const { return FItems.data() + Count; }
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
