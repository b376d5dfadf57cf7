// Feeds arbitrary bytes to the share-set description parser. A description it
// accepts must come back the same through its own text, so that nothing it
// let in is lost or changed when the set is written again.

#include "shares/SetDescription.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto description = lumisplit::ParseDescription(text, "fuzz.json");
    if (!description)
        return 0;
    const auto again =
        lumisplit::ParseDescription(lumisplit::DescriptionText(*description), "fuzz.json");
    if (!again || *again != *description)
        std::abort();
    return 0;
}
