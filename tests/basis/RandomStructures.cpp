/*
 * Produces reproducible random general access structures. Each one is a kSchemeGeneral request
 * whose rows are random participant sets, turned into an AccessStructure by AcceptedStructure.
 * Because ranges are taken by remainder from mt19937_64, the structures depend only on the seed
 * and on the order of the draws. The file also builds general requests from participant lists
 * numbered from 1, and renumbers a structure's qualified table through RenumberGroup.
 */
#include "RandomStructures.h"

#include "basis/CanonicalForm.h"

#include <bit>
#include <random>

namespace lumisplit::test {

namespace {

// mt19937_64's sequence is fixed by the standard; the distributions are not,
// so ranges are taken by remainder.
int Draw(std::mt19937_64& random, int low, int high) {
    // Inclusive on both ends: low 2, high 6 takes the remainder mod 5 and returns 2 to 6. Needs
    // high >= low.
    return low + static_cast<int>(random() % static_cast<std::uint64_t>(high - low + 1));
}

// Keeps adding random members until size distinct ones are set; a repeated draw adds nothing. size
// must not exceed n, or the loop cannot finish.
std::uint32_t RandomSet(std::mt19937_64& random, int n, int size) {
    std::uint32_t set = 0;
    while (std::popcount(set) < size)
        set |= 1u << Draw(random, 0, n - 1);
    return set;
}

} // namespace

std::string_view DensityName(Density density) {
    return density == Density::kSparse ? "sparse" : "dense";
}

std::vector<AccessStructure> RandomStructures(int n, Density density, int count,
                                              std::uint64_t seed) {
    std::mt19937_64 random(seed);
    const bool sparse = density == Density::kSparse;
    std::vector<AccessStructure> structures;
    for (int i = 0; i < count; ++i) {
        SchemeRequest request;
        request.scheme = kSchemeGeneral;
        request.n = n;
        request.qualifiedSets = CMatrix(0, n);
        // The draw order is fixed: the number of sets first, then for each set its size and its
        // members. Changing it changes every later structure for the same seed.
        const int sets = sparse ? Draw(random, 2, 6) : Draw(random, 10, 40);
        for (int s = 0; s < sets; ++s) {
            const std::uint32_t set =
                RandomSet(random, n, sparse ? Draw(random, 2, 5) : Draw(random, 3, 5));
            std::vector<int> row(static_cast<std::size_t>(n));
            for (int j = 0; j < n; ++j)
                row[static_cast<std::size_t>(j)] = static_cast<int>((set >> j) & 1u);
            // Appends the set as a new last row.
            request.qualifiedSets.InsertRow(request.qualifiedSets.GetRows(), row.data());
        }
        structures.push_back(AcceptedStructure(request));
    }
    return structures;
}

SchemeRequest GeneralRequest(int n, const std::vector<std::vector<int>>& sets,
                             Construction construction) {
    SchemeRequest request;
    request.scheme = kSchemeGeneral;
    request.n = n;
    request.construction = construction;
    request.qualifiedSets = CMatrix(0, n);
    for (const std::vector<int>& set : sets) {
        // Participants count from 1, so participant p sets column p - 1: n = 4 with {1,3} gives
        // the row 1,0,1,0.
        std::vector<int> row(static_cast<std::size_t>(n), 0);
        for (int p : set)
            row[static_cast<std::size_t>(p - 1)] = 1;
        request.qualifiedSets.InsertRow(request.qualifiedSets.GetRows(), row.data());
    }
    return request;
}

AccessStructure RenumberedStructure(const AccessStructure& s, const std::vector<int>& place) {
    AccessStructure renumbered = s;
    // Moves each group's flag from index g to its renumbered index. This covers every index of the
    // table, so every group gets a value as long as RenumberGroup maps the indices one to one.
    for (std::uint32_t g = 0; g < s.qualified.size(); ++g)
        renumbered.qualified[RenumberGroup(place, g)] = s.qualified[g];
    renumbered.name += " renumbered";
    return renumbered;
}

} // namespace lumisplit::test
