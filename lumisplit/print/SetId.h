#pragma once
// A short name shared by all sheets printed together, so that sheets of
// different sets are told apart before they are laid on each other.

#include "random/RandomSource.h"

#include <string>

namespace lumisplit::print {

// "7F3A-92C1": 32 random bits as two groups of four hexadecimal digits.
std::string NewSetId(RandomSource& random);

} // namespace lumisplit::print
