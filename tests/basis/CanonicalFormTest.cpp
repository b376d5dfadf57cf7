/*
 * Tests that Canonical gives one form per access structure, up to renumbering of the participants.
 * A structure is a qualified table of 2^n entries indexed by group bitmask, built from its
 * generating sets by upward closure, or as three of nine when the case lists no sets. The first
 * test renumbers each case twenty times and checks that the form is unchanged, that place maps the
 * renumbered table onto the form, and that InverseRenumbering undoes place. The second test checks
 * that differently linked structures get different forms, and that equal forms on random
 * structures come with a renumbering between them.
 */
#include "basis/CanonicalForm.h"

#include "RandomStructures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace lumisplit {
namespace {

// A group is qualified when it contains some listed set. For n = 3 and the set 0b011, that
// qualifies 0b011 and 0b111 only.
std::vector<bool> Closure(int n, const std::vector<std::uint32_t>& sets) {
    std::vector<bool> qualified(std::size_t{1} << n, false);
    for (std::uint32_t g = 0; g < qualified.size(); ++g)
        qualified[g] = std::ranges::any_of(sets, [g](std::uint32_t s) { return (g & s) == s; });
    return qualified;
}

struct Case {
    const char* name;
    int n;
    std::vector<std::uint32_t> sets; // subset codes
};

// Very symmetric structures (where a careless search tries every order) and
// asymmetric ones.
const Case kCases[] = {
    {"ThreeOfNine", 9, {}},
    {"DisjointPairs", 9, {0b11, 0b1100, 0b110000, 0b11000000}},
    {"TrianglesOfNine",
     9,
     {0b11, 0b101, 0b110, 0b11000, 0b101000, 0b110000, 0b11000000, 0b101000000, 0b110000000}},
    {"RingOfTriples",
     9,
     {0b111, 0b1110, 0b11100, 0b111000, 0b1110000, 0b11100000, 0b111000000, 0b110000001,
      0b100000011}},
    // Pairs in a row or a column of a 3 x 3 grid: every participant alike, and
    // after one is chosen, its four partners alike again.
    {"GridPairs",
     9,
     {0b11, 0b101, 0b1001, 0b1000001, 0b110, 0b10010, 0b10000010, 0b100100, 0b100000100, 0b11000,
      0b101000, 0b1001000, 0b110000, 0b10010000, 0b100100000, 0b11000000, 0b101000000,
      0b110000000}},
    {"FanoLines", 7, {0b111, 0b11001, 0b1100001, 0b101010, 0b1001010, 0b1001100, 0b110100}},
    {"UnevenSets", 9, {0b111101010, 0b1011000, 0b10000110, 0b100001}},
};

std::vector<bool> QualifiedOf(const Case& c) {
    // An empty set list stands for the threshold structure in which any three or more of the
    // participants qualify.
    if (c.sets.empty()) { // three of nine
        std::vector<bool> q(std::size_t{1} << c.n);
        for (std::uint32_t g = 0; g < q.size(); ++g)
            q[g] = std::popcount(g) >= 3;
        return q;
    }
    return Closure(c.n, c.sets);
}

TEST(CanonicalFormTest, EveryRenumberingGivesTheSameFormAndPlaceMapsOntoIt) {
    // A fixed seed makes the twenty shuffles per case the same on every run.
    std::mt19937_64 random(11);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<bool> qualified = QualifiedOf(c);
        const CanonicalForm form = Canonical(c.n, qualified);
        for (int r = 0; r < 20; ++r) {
            Renumbering place(static_cast<std::size_t>(c.n));
            std::iota(place.begin(), place.end(), 0);
            std::shuffle(place.begin(), place.end(), random);
            std::vector<bool> renumbered(qualified.size());
            for (std::uint32_t g = 0; g < qualified.size(); ++g)
                renumbered[RenumberGroup(place, g)] = qualified[g];
            const CanonicalForm other = Canonical(c.n, renumbered);
            ASSERT_EQ(other.qualified, form.qualified);
            for (std::uint32_t g = 0; g < qualified.size(); ++g)
                ASSERT_EQ(other.qualified[RenumberGroup(other.place, g)], renumbered[g]);
            const Renumbering back = InverseRenumbering(other.place);
            // Renumbering by place and then by its inverse must return every group unchanged.
            for (std::uint32_t g = 0; g < qualified.size(); ++g)
                ASSERT_EQ(RenumberGroup(back, RenumberGroup(other.place, g)), g);
        }
    }
}

// The chain and the star are both built from three pairs, so only the canonical form can tell them
// apart.
TEST(CanonicalFormTest, StructuresThatDifferOnlyInWhoIsLinkedDiffer) {
    // A chain and a star of four: same sizes and counts of sets.
    EXPECT_NE(Canonical(4, Closure(4, {0b11, 0b110, 0b1100})).qualified,
              Canonical(4, Closure(4, {0b11, 0b101, 0b1001})).qualified);
    // Random structures on nine: as many forms as structures up to renumbering.
    for (test::Density density : {test::Density::kSparse, test::Density::kDense}) {
        const auto structures = test::RandomStructures(9, density, 30, 5);
        for (std::size_t i = 0; i < structures.size(); ++i)
            for (std::size_t j = i + 1; j < structures.size(); ++j) {
                const bool same = Canonical(9, structures[i].qualified).qualified ==
                                  Canonical(9, structures[j].qualified).qualified;
                // Identical tables must give identical forms; this check does not depend on the
                // renumbering search.
                if (structures[i].qualified == structures[j].qualified) {
                    EXPECT_TRUE(same);
                }
                // The same form must come from the same structure renumbered.
                if (same) {
                    const CanonicalForm a = Canonical(9, structures[i].qualified);
                    const CanonicalForm b = Canonical(9, structures[j].qualified);
                    // ab composes a.place with the inverse of b.place, taking structure i's
                    // participants to structure j's through the common form.
                    Renumbering ab(9);
                    const Renumbering bBack = InverseRenumbering(b.place);
                    for (int p = 0; p < 9; ++p)
                        ab[static_cast<std::size_t>(p)] =
                            bBack[static_cast<std::size_t>(a.place[static_cast<std::size_t>(p)])];
                    // The renumbering must map each of the 512 groups of structure i onto a group
                    // of structure j with the same verdict.
                    for (std::uint32_t g = 0; g < 512; ++g)
                        EXPECT_EQ(structures[j].qualified[RenumberGroup(ab, g)],
                                  structures[i].qualified[g]);
                }
            }
    }
}

} // namespace
} // namespace lumisplit
