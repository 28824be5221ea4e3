// A small set of enumeration values (up to 32 of them), the shape in which the drawing and
// control code passes font styles and keyboard/mouse states.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace bex {

/// A set of values of the enumeration E, whose ordinals must lie below 32.
template <typename E>
class TSet {
 public:
  /// The empty set.
  constexpr TSet() = default;
  /// The set of Items ({ssShift, ssLeft}).
  constexpr TSet(std::initializer_list<E> Items) {
    for (E Item : Items) Include(Item);
  }

  /// True when Item is in the set; always false for a value beyond the set's 32 places.
  constexpr bool Contains(E Item) const { return (FBits & Bit(Item)) != 0; }
  /// Adds Item (a value beyond 32 places is ignored) and returns the set.
  constexpr TSet& Include(E Item) {
    FBits |= Bit(Item);
    return *this;
  }
  /// Removes Item and returns the set.
  constexpr TSet& Exclude(E Item) {
    FBits &= ~Bit(Item);
    return *this;
  }
  /// True when no value is in the set.
  constexpr bool Empty() const { return FBits == 0; }
  /// True when both sets hold the same values.
  friend constexpr bool operator==(TSet, TSet) = default;

 private:
  static constexpr uint32_t Bit(E Item) {
    const auto Place = static_cast<uint32_t>(Item);
    return Place < 32 ? uint32_t{1} << Place : 0;
  }

  uint32_t FBits = 0;
};

}  // namespace bex
