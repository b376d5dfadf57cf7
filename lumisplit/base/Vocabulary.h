#pragma once
// The access structures and share-construction methods, each named once: its
// value, its command-line token and its label in the main window. The scheme
// bar, the command-line parser and the help texts are all built from these
// tables, in this order.

#include <array>
#include <optional>
#include <string_view>

namespace lumisplit {

enum Scheme : int {
    kScheme22 = 0,
    kScheme2N = 1,
    kSchemeNN = 2,
    kSchemeKN = 3,
    kSchemeGeneral = 4,
};

enum Method : int {
    kRandomBasisColumn = 0,
    kPixelSampling = 1,
    kSquareSubpixelExpansion = 2,
    kSmallestSquareWithFiller = 3,
    kSmallestSquareWithoutFiller = 4,
    kExtendedPreserveSize = 5,
    kExtendedPreserveDetail = 6,
};

struct SchemeTerm {
    Scheme value;
    std::string_view token; // on the command line
    std::string_view label; // in the scheme selector
};

inline constexpr std::array<SchemeTerm, 5> kSchemeTerms{{
    {kScheme22, "2-2", "(2,2)-threshold VCS"},
    {kScheme2N, "2-n", "(2,n)-threshold VCS"},
    {kSchemeNN, "n-n", "(n,n)-threshold VCS"},
    {kSchemeKN, "k-n", "(k,n)-threshold VCS"},
    {kSchemeGeneral, "general", "General Access Structure"},
}};

struct MethodTerm {
    Method value;
    std::string_view token; // on the command line
    std::string_view label; // in the method selector
    std::string_view help;  // for --help; lines after the first start with '\n'
};

inline constexpr std::array<MethodTerm, 7> kMethodTerms{{
    {kRandomBasisColumn, "random-column", "Random basis column",
     "one random basis column per pixel; same size"},
    {kPixelSampling, "sampling", "Pixel sampling",
     "one block per s x s pixels; same size, cut\nto whole blocks"},
    {kSquareSubpixelExpansion, "square", "Square subpixel expansion", "an m x m block per pixel"},
    {kSmallestSquareWithFiller, "smallest-filler", "Smallest square expansion w/ filler",
     "the smallest square holding m subpixels,\nthe rest random"},
    {kSmallestSquareWithoutFiller, "smallest", "Smallest square expansion w/o filler",
     "the smallest square holding whole copies\nof the m subpixels"},
    {kExtendedPreserveSize, "extended-size", "Extended VCS: preserve size...",
     "like 0, each share also showing a cover"},
    {kExtendedPreserveDetail, "extended-detail", "Extended VCS: preserve detail...",
     "like 4 on the extended matrix, with covers"},
}};

// A token of the table, or the value's index; empty for anything else.
std::optional<Scheme> SchemeFromText(std::string_view text);
std::optional<Method> MethodFromText(std::string_view text);

const SchemeTerm& TermOf(Scheme scheme); // scheme must be one of the table's
const MethodTerm& TermOf(Method method);

// The two extended methods, whose shares also show a cover picture each.
constexpr bool UsesCovers(Method method) {
    return method == kExtendedPreserveSize || method == kExtendedPreserveDetail;
}

} // namespace lumisplit
