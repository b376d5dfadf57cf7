// Feeds arbitrary command lines to the scheme options (--scheme, -n, -k,
// --sets): each NUL byte ends an argument. Whatever the words, the parser
// answers a request or a usage error, never both and never neither, and the
// request it answers holds a table that fits its n.

#include "cli/SchemeOptions.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const auto parsed = lumisplit::cli::ParseSchemeOptions(args);
    if (parsed.request.has_value() == !parsed.error.empty())
        std::abort();
    if (parsed.request && parsed.request->qualifiedSets.GetRows() > 0 &&
        parsed.request->qualifiedSets.GetCols() != parsed.request->n)
        std::abort();
    return 0;
}
