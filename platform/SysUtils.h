// Run-time helpers the library relies on: rounding with halves to even and the shared,
// seedable pseudo-random generator.
#pragma once

#include <cstdint>

namespace bex {

/// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4);
/// NaN gives 0 and values beyond +-9.2e18 saturate.
int64_t Round(double Value);

/// The shared generator's state; set it to make every later Random call reproducible.
extern uint32_t RandSeed;

/// A pseudo-random integer in 0..Range-1 from the shared generator; 0 when Range <= 0.
int32_t Random(int32_t Range);
/// A pseudo-random double in [0, 1) from the shared generator.
double Random();
/// Seeds the shared generator from the clock.
void Randomize();

}  // namespace bex
