// The library's one error hierarchy: input/output failures of the readers and refused
// assignments. Everything else is reported through return values.
#pragma once

#include <stdexcept>
#include <string>

namespace bex {

/// Raised by text-file reading when a number does not convert or the input is unusable.
class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Raised when Assign is given an object of a class it cannot copy from.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace bex
