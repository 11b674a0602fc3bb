/*
 * Advances a 32-bit xorshift state, which must stay nonzero to keep changing.
 */
#include "Rng.h"

std::uint32_t Rng::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

double Rng::Bipolar() {
    return static_cast<double>(Next()) / 2147483647.5 - 1.0;
}
