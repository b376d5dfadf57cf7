/*
 * Draws eight hexadecimal digits, each uniform over sixteen values, and puts a hyphen between the
 * fourth and fifth.
 */
#include "print/SetId.h"

namespace lumisplit::print {

std::string NewSetId(RandomSource& random) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    constexpr int kDigitCount = 8;
    std::string id;
    for (int i = 0; i < kDigitCount; ++i) {
        if (i == kDigitCount / 2)
            id += '-';
        id += kDigits[random.Below(16)];
    }
    return id;
}

} // namespace lumisplit::print
