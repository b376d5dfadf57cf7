/*
 * Turns the options that choose a scheme into a SchemeRequest and writes their help text.
 * ParseSchemeOptions first collects the raw values of the five options in one pass and passes
 * every other argument through. It then reads them in a fixed order: scheme, -n, -k, --sets,
 * --construction, since each later check depends on the scheme and n found before it. The first
 * problem ends parsing with request left empty. A last check through WideRequestRefusal turns a
 * request that cannot be built into a usage error. ParseSets reads the general scheme's qualified
 * sets into a 0/1 matrix, one row per set.
 */
#include "cli/SchemeOptions.h"

#include "base/Limits.h"
#include "base/Numbers.h"
#include "basis/RequestCheck.h"
#include "basis/ThresholdWeights.h"

#include <algorithm>

namespace lumisplit::cli {

namespace {

// "2-2, 2-n, n-n, k-n<lastSeparator>general"
std::string SchemeTokens(std::string_view lastSeparator) {
    // Every term but the last is joined with ", ", and lastSeparator goes only before the final
    // one. With ", " the result is a plain list; with " or " it reads as a choice.
    std::string text;
    for (std::size_t i = 0; i < kSchemeTerms.size(); ++i) {
        if (i > 0)
            text += i + 1 == kSchemeTerms.size() ? lastSeparator : ", ";
        text += kSchemeTerms[i].token;
    }
    return text;
}

// The highest index, for the "0 to N" in messages and help.
std::string LastIndex(std::size_t count) {
    return std::to_string(count - 1);
}

// Only space and tab separate. Any other whitespace stays inside a member, which ParseWhole then
// refuses.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// "1 2;2 3" -> one row per set, n columns of 0/1. A blank text is an empty
// selection (which BuildBasisPair refuses with its own message).
std::optional<CMatrix> ParseSets(std::string_view text, int n, std::string& error) {
    // Zero rows but n columns, so even an empty selection has the scheme's width.
    CMatrix sets(0, n);
    if (Trim(text).empty())
        return sets;
    // One buffer serves every set and is zeroed before each.
    std::vector<int> row(static_cast<std::size_t>(n));
    while (true) {
        // On the last piece semicolon is npos, and substr then takes the rest of the text.
        const std::size_t semicolon = text.find(';');
        std::string_view piece = Trim(text.substr(0, semicolon));
        // Catches ";;" and a trailing ";": "1 2;" leaves an empty remainder, which comes back here
        // as a piece without members.
        if (piece.empty()) {
            error = "--sets: a set without members";
            return std::nullopt;
        }
        std::fill(row.begin(), row.end(), 0);
        while (!piece.empty()) {
            std::size_t blank = 0;
            while (blank < piece.size() && !IsBlank(piece[blank]))
                ++blank;
            const std::string_view member = piece.substr(0, blank);
            const std::optional<int> p = ParseWhole<int>(member);
            // The range is checked before the member is used as an index, so row is never written
            // out of bounds.
            if (!p || *p < 1 || *p > n) {
                error = "--sets: '" + std::string(member) + "' is not a participant from 1 to " +
                        std::to_string(n);
                return std::nullopt;
            }
            // A member repeated within one set, as in "1 1", sets the same column once.
            row[static_cast<std::size_t>(*p - 1)] = 1;
            piece = Trim(piece.substr(blank));
        }
        // Rows are appended at the end, so the sets keep the order they were given in.
        sets.InsertRow(sets.GetRows(), row.data());
        if (semicolon == std::string_view::npos)
            return sets;
        text.remove_prefix(semicolon + 1);
    }
}

} // namespace

SchemeOptionsResult ParseSchemeOptions(std::span<const std::string_view> args) {
    SchemeOptionsResult result;
    std::optional<std::string_view> schemeText, nText, kText, setsText, constructionText;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // slot points at the optional that holds the option's value; for an argument that is not a
        // scheme option it stays null.
        std::optional<std::string_view>* slot = nullptr;
        if (arg == "--scheme")
            slot = &schemeText;
        else if (arg == "-n")
            slot = &nText;
        else if (arg == "-k")
            slot = &kText;
        else if (arg == "--sets")
            slot = &setsText;
        else if (arg == "--construction")
            slot = &constructionText;
        if (!slot) {
            result.others.push_back(arg);
            continue;
        }
        // The missing-value check comes before the repeat check, so a trailing "-n" reports "needs
        // a value" even when -n was given before.
        if (i + 1 == args.size()) {
            result.error = std::string(arg) + " needs a value";
            return result;
        }
        if (*slot) {
            result.error = std::string(arg) + " is given twice";
            return result;
        }
        *slot = args[++i];
    }

    if (!schemeText) {
        result.error = "--scheme is required";
        return result;
    }
    SchemeRequest request;
    // The scheme may be given by its token or by its index, as the error text below lists.
    const std::optional<Scheme> scheme = SchemeFromText(*schemeText);
    if (!scheme) {
        result.error = "unknown scheme '" + std::string(*schemeText) + "' (use " +
                       SchemeTokens(", ") + " or 0 to " + LastIndex(kSchemeTerms.size()) + ")";
        return result;
    }
    request.scheme = *scheme;

    if (nText) {
        const std::optional<int> n = ParseWhole<int>(*nText);
        if (!n) {
            result.error = "-n: '" + std::string(*nText) + "' is not a whole number";
            return result;
        }
        // The 2-2 scheme accepts -n only with the value 2.
        if (request.scheme == kScheme22 && *n != 2) {
            result.error = "the 2-2 scheme has exactly 2 participants";
            return result;
        }
        request.n = *n;
    } else if (request.scheme != kScheme22) {
        result.error = "-n is required for this scheme";
        return result;
    }

    if (kText) {
        // -k is refused for every scheme but k-n, even with a value that would match.
        if (request.scheme != kSchemeKN) {
            result.error = "-k is only for the k-n scheme";
            return result;
        }
        const std::optional<int> k = ParseWhole<int>(*kText);
        if (!k) {
            result.error = "-k: '" + std::string(*kText) + "' is not a whole number";
            return result;
        }
        request.k = *k;
    } else if (request.scheme == kSchemeKN) {
        result.error = "-k is required for the k-n scheme";
        return result;
    } else if (request.scheme == kSchemeNN) {
        request.k = request.n;
    }

    if (setsText) {
        if (request.scheme != kSchemeGeneral) {
            result.error = "--sets is only for the general scheme";
            return result;
        }
        // An n out of range is refused below; there is no table to read then.
        if (request.n >= kMinParticipants && request.n <= kMaxParticipants) {
            // ParseSets writes its error straight into result.error, so only the early return is
            // needed here.
            std::optional<CMatrix> sets = ParseSets(*setsText, request.n, result.error);
            if (!sets)
                return result;
            request.qualifiedSets = std::move(*sets);
        }
    } else if (request.scheme == kSchemeGeneral) {
        result.error = "--sets is required for the general scheme";
        return result;
    }

    // Without --construction the request keeps its own default construction.
    if (constructionText) {
        const std::optional<Construction> construction = ConstructionFromText(*constructionText);
        if (!construction) {
            result.error = "unknown construction '" + std::string(*constructionText) +
                           "' (use classic or optimal)";
            return result;
        }
        request.construction = *construction;
    }

    // A scheme that cannot be is a wrong command line, found before any work.
    if (const std::optional<Fault> refusal = WideRequestRefusal(request)) {
        // The refusal's own text is the usage error.
        result.error = refusal->Text();
        return result;
    }
    result.request = std::move(request);
    return result;
}

std::string SchemeOptionsHelp() {
    // The numbers in the text come from the limits themselves, so the help follows any change to
    // them.
    return "  --scheme SCHEME  the access structure: " + SchemeTokens(" or ") +
           "\n"
           "                   (or its index 0 to " +
           LastIndex(kSchemeTerms.size()) +
           ")\n"
           "  -n N             participants, " +
           std::to_string(kMinParticipants) + " to " + std::to_string(kMaxParticipants) +
           " (not for 2-2, which has 2); the threshold\n"
           "                   schemes 2-n, n-n and k-n up to " +
           std::to_string(kMaxWideParticipants) + " by the random-column method; classic beyond " +
           std::to_string(kMaxParticipants) +
           "\n"
           "                   where its counts fit in 64 bits: every k up to n = " +
           std::to_string(LargestClassicWideN()) +
           ",\n"
           "                   2-n and n-n up to " +
           std::to_string(kMaxWideParticipants) +
           " (basis --table --up-to 64: each k-n)\n"
           "  -k K             threshold of the k-n scheme, 2 to N\n"
           "  --sets SETS      the minimal qualified sets of the general scheme, separated\n"
           "                   by ';', members 1 to N separated by blanks, e.g. \"1 2;2 3\"\n"
           "  --construction C classic (default): the matrices of the classic constructions;\n"
           "                   optimal: the best possible contrast, with the smallest m found\n";
}

bool AsksForHelp(std::span<const std::string_view> args) {
    // Every argument is looked at, so a value that reads "-h" also counts as a request for help.
    return std::ranges::any_of(args,
                               [](std::string_view arg) { return arg == "--help" || arg == "-h"; });
}

} // namespace lumisplit::cli
