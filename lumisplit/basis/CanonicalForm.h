#pragma once
// One numbering of the participants for every numbering of the same access
// structure, so that what is computed for a structure (its optimal pair, the
// cache's key) does not depend on who was called participant 1. Groups are
// subset codes: bit j set when participant j + 1 belongs to the group.

#include <cstdint>
#include <vector>

namespace lumisplit {

// A renumbering: participant j (from 0) becomes participant place[j].
using Renumbering = std::vector<int>;

// The group's code after the renumbering.
std::uint32_t RenumberGroup(const Renumbering& place, std::uint32_t group);

// place's inverse: the numbering back.
Renumbering InverseRenumbering(const Renumbering& place);

struct CanonicalForm {
    std::vector<bool> qualified; // the structure renumbered by place, 2^n flags
    Renumbering place;           // from the given numbering to the canonical one
};

// The canonical numbering of the structure with these qualified groups
// (closed under adding participants, 2^n flags, 1 <= n <= 9): two structures
// that differ only in their numbering get the same qualified flags. Found by
// refining participants by the sets they belong to, then trying the orders
// within the classes that remain, skipping a class whose members can be
// exchanged freely; milliseconds even for very symmetric structures.
CanonicalForm Canonical(int n, const std::vector<bool>& qualified);

} // namespace lumisplit
