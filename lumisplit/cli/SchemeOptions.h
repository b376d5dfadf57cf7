#pragma once
// The options that choose an access structure (--scheme, -n, -k, --sets),
// shared by the subcommands that build a basis pair.

#include "basis/Construction.h"
#include "basis/SchemeRequest.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumisplit::cli {

struct SchemeOptionsResult {
    std::optional<SchemeRequest> request; // empty when error is set; its method is the default
    std::string error;                    // a usage error, for UsageError()
    std::vector<std::string_view> others; // the arguments that are not scheme options, in order
};

// Takes --scheme, -n, -k, --sets and --construction (each followed by its
// value, in any order) out of args into a request (n = 2 for the (2,2) scheme;
// k = 2 for (2,2) and (2,n), n for (n,n), unused for general; the qualified
// sets in the given order) and hands every other argument back in `others`. Values that
// are malformed (not a number, an unknown scheme, a set member outside 1..n,
// an option that the scheme has no use for) are usage errors. Numbers that
// are well formed but out of range (n = 12) are left to BuildBasisPair,
// which refuses them with the core's message.
SchemeOptionsResult ParseSchemeOptions(std::span<const std::string_view> args);

// The usage text of the scheme options, for a subcommand's --help.
std::string SchemeOptionsHelp();

// True when --help or -h is among args: the subcommand then prints its help,
// whatever else the command line holds.
bool AsksForHelp(std::span<const std::string_view> args);

} // namespace lumisplit::cli
