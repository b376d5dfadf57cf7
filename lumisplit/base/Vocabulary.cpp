/*
 * Turns command-line text into a Scheme or Method, and a value back into its table entry; both
 * directions rely on each table listing its values in value order, which the static checks enforce
 * at compile time so that TermOf can index by the value directly.
 */
#include "base/Vocabulary.h"

#include "base/Numbers.h"

#include <cstddef>

namespace lumisplit {

namespace {

// The tables list every value once, in value order: index and value agree.
template <class Terms> constexpr bool InValueOrder(const Terms& terms) {
    for (std::size_t i = 0; i < terms.size(); ++i)
        if (static_cast<std::size_t>(terms[i].value) != i)
            return false;
    return true;
}
// Reordering or skipping an entry in either table stops the build here, before TermOf could hand
// back the wrong term.
static_assert(InValueOrder(kSchemeTerms));
static_assert(InValueOrder(kMethodTerms));

template <class Value, class Terms>
std::optional<Value> FromText(const Terms& terms, std::string_view text) {
    for (const auto& term : terms)
        if (text == term.token)
            return term.value;
    // A token is tried first; for schemes "3" then gives kSchemeKN, while "5" or "-1" give
    // nothing.
    const std::optional<int> index = ParseWhole<int>(text);
    if (index && *index >= 0 && static_cast<std::size_t>(*index) < terms.size())
        return terms[static_cast<std::size_t>(*index)].value;
    return std::nullopt;
}

} // namespace

std::optional<Scheme> SchemeFromText(std::string_view text) {
    return FromText<Scheme>(kSchemeTerms, text);
}

std::optional<Method> MethodFromText(std::string_view text) {
    return FromText<Method>(kMethodTerms, text);
}

const SchemeTerm& TermOf(Scheme scheme) {
    return kSchemeTerms[static_cast<std::size_t>(scheme)];
}

const MethodTerm& TermOf(Method method) {
    return kMethodTerms[static_cast<std::size_t>(method)];
}

} // namespace lumisplit
