#include "basis/Optimal.h"

#include "basis/CanonicalForm.h"
#include "basis/ExactVertex.h"
#include "basis/LinearProgram.h"
#include "basis/Verify.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <numeric>

namespace lumisplit {

namespace {

using Term = LinearProgram::Term;
using Compare = LinearProgram::Compare;
using Kind = LinearProgram::Kind;

// The rational simplex's values are exact fractions rounded once to double:
// within this of their fraction, and no two fractions with denominators up to
// a million are that close.
constexpr double kTolerance = 1e-13;
constexpr std::int64_t kMostDenominator = 1'000'000;
// One structure's whole computation: the linear program of nine participants
// takes a few hundred milliseconds, the search for a smaller m gets what is
// left. Within this, the search is bounded by nodes, so that it answers the
// same on every machine unless the clock runs out first.
constexpr int kTimeBoundMilliseconds = 1200;
// Without the relaxation there is no alpha* and no scheme, so it is not cut
// off at the bound above (on a busy machine it may take longer): this only
// stops a solve that runs away.
constexpr int kRelaxationGuardMilliseconds = 30'000;
constexpr int kIntegerNodes = 2000;
// GLPK cannot stop the integer program's first relaxation on time: with 512
// types of column (nine participants and no symmetry) that alone takes seconds,
// so the search runs only on programs up to this many types.
constexpr std::size_t kMostSearchTypes = 256;
// Counts are summed in 64 bits with room to spare: m stays below this.
constexpr std::uint64_t kMostCountedColumns = std::uint64_t{1} << 62;

using Permutation = Renumbering;

// alpha* as a Fraction, when its terms fit.
std::optional<Fraction> Narrow(const mpq_class& value) {
    if (!value.get_num().fits_slong_p() || !value.get_den().fits_slong_p())
        return std::nullopt;
    return MakeFraction(value.get_num().get_si(), value.get_den().get_si());
}

bool Preserves(const AccessStructure& s, const Permutation& place) {
    for (std::uint32_t g = 0; g < s.qualified.size(); ++g)
        if (s.qualified[g] != s.qualified[RenumberGroup(place, g)])
            return false;
    return true;
}

Permutation Rotation(int n) {
    Permutation place(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j)
        place[static_cast<std::size_t>(j)] = (j + 1) % n;
    return place;
}

// The rotation when it maps the structure onto itself, else nothing.
std::vector<Permutation> RotationSymmetry(const AccessStructure& s) {
    if (Preserves(s, Rotation(s.n)))
        return {Rotation(s.n)};
    return {};
}

// The reversal of the participants and every swap of two that map the
// structure onto itself.
std::vector<Permutation> MirrorAndSwapSymmetries(const AccessStructure& s) {
    std::vector<Permutation> found;
    Permutation mirror(static_cast<std::size_t>(s.n));
    for (int j = 0; j < s.n; ++j)
        mirror[static_cast<std::size_t>(j)] = s.n - 1 - j;
    if (Preserves(s, mirror))
        found.push_back(mirror);
    for (int i = 0; i < s.n; ++i)
        for (int j = i + 1; j < s.n; ++j) {
            Permutation swap(static_cast<std::size_t>(s.n));
            for (int p = 0; p < s.n; ++p)
                swap[static_cast<std::size_t>(p)] = p == i ? j : (p == j ? i : p);
            if (Preserves(s, swap))
                found.push_back(swap);
        }
    return found;
}

// The codes 0 .. 2^n - 1 grouped into orbits under the group that the
// permutations generate: a structure that they map onto itself has an optimal
// scheme that they map onto itself (average any one over the group), and the
// programs shrink by the size of the orbits.
std::vector<std::vector<std::uint32_t>> Orbits(int n, const std::vector<Permutation>& generators) {
    const std::uint32_t count = std::uint32_t{1} << n;
    std::vector<bool> seen(count, false);
    std::vector<std::vector<std::uint32_t>> orbits;
    for (std::uint32_t code = 0; code < count; ++code) {
        if (seen[code])
            continue;
        seen[code] = true;
        std::vector<std::uint32_t> orbit{code};
        for (std::size_t next = 0; next < orbit.size(); ++next)
            for (const Permutation& place : generators) {
                const std::uint32_t image = RenumberGroup(place, orbit[next]);
                if (!seen[image]) {
                    seen[image] = true;
                    orbit.push_back(image);
                }
            }
        orbits.push_back(std::move(orbit));
    }
    return orbits;
}

// An optimal pair as the columns of each type that S0 and S1 hold, in the
// order in which its matrices list them.
struct Solution {
    std::vector<PatternCount> white, black;
    std::uint64_t m = 0;
    Fraction contrast;
};

PatternCounts Sorted(const Solution& solution, int n) {
    PatternCounts counts{.n = n, .m = solution.m, .white = solution.white, .black = solution.black};
    for (std::vector<PatternCount>* side : {&counts.white, &counts.black})
        std::sort(side->begin(), side->end(), [](const PatternCount& a, const PatternCount& b) {
            return a.pattern < b.pattern;
        });
    return counts;
}

// At most kMostOptimalMatrixColumns columns a side (the caller sees to it).
BasisPair Matrices(const Solution& solution, int n) {
    BasisPair pair;
    for (int side = 0; side < 2; ++side) {
        CMatrix& m = side == 0 ? pair.S0 : pair.S1;
        m = CMatrix(n, static_cast<int>(solution.m));
        int c = 0;
        for (const PatternCount& type : side == 0 ? solution.white : solution.black)
            for (std::uint64_t copy = 0; copy < type.count; ++copy, ++c)
                for (int r = 0; r < n; ++r)
                    m.SetAt(r, c, static_cast<int>((type.pattern >> r) & 1u));
    }
    return pair;
}

// The programs over column types: variable o (o + orbits for S1) counts the
// columns of each type in orbit o. A group sees a white subpixel exactly in
// the columns that give none of its members black, so what a group sees is
// fixed by these white counts over its subgroups.
class ColumnProgram {
public:
    // symmetries: permutations that map the structure onto itself.
    ColumnProgram(const AccessStructure& s, const std::vector<Permutation>& symmetries)
        : m_structure(s), m_types(Orbits(s.n, symmetries)) {
        // Groups fall into the same orbits; one of each orbit stands for all.
        for (const auto& orbit : m_types)
            if (orbit.front() != 0)
                m_groups.push_back(orbit.front());
    }

    // alpha* and the S0 / S1 counts per orbit of one optimal vertex scaled
    // to m = 1, exact.
    // Refused when the solver finds nothing in time, or no exact vertex.
    Result<std::pair<mpq_class, std::vector<mpq_class>>> Relaxed(int milliseconds) const {
        LinearProgram lp;
        AddCounts(lp, Kind::kContinuous, 0.0);
        const int d = lp.AddVariable(1.0, Kind::kContinuous, /*free=*/true);
        lp.AddRow(SizeTerms(0, 1.0), Compare::kEqual, 1.0);
        lp.AddRow(SizeTerms(OrbitCount(), 1.0), Compare::kEqual, 1.0);
        for (std::uint32_t group : m_groups) {
            std::vector<Term> terms = GapTerms(group, 1.0);
            if (!m_structure.qualified[group]) {
                lp.AddRow(std::move(terms), Compare::kEqual, 0.0);
                continue;
            }
            terms.push_back({d, -1.0});
            lp.AddRow(std::move(terms), Compare::kAtLeast, 0.0);
        }
        const std::optional<LinearProgram::Vertex> vertex =
            lp.SolveVertex(/*maximize=*/true, {milliseconds, 0});
        if (!vertex)
            return MakeFault(Failure::kOptimalNoSolution,
                             {m_structure.name, std::to_string(milliseconds)});
        std::optional<std::vector<mpq_class>> x = ExactVertex(lp, *vertex);
        if (!x)
            return MakeFault(Failure::kPairUnverified, {m_structure.name});
        mpq_class contrast = (*x)[static_cast<std::size_t>(d)];
        x->pop_back();
        return std::pair{std::move(contrast), std::move(*x)};
    }

    // Integer counts with contrast at least alpha and m at most mostColumns,
    // m as small as the search finds.
    std::optional<std::vector<std::int64_t>>
    Smallest(const Fraction& alpha, std::int64_t mostColumns, int milliseconds) const {
        LinearProgram ip;
        AddCounts(ip, Kind::kInteger, 1.0);
        std::vector<Term> size = SizeTerms(0, 1.0);
        std::vector<Term> balance = SizeTerms(0, 1.0);
        for (const Term& t : SizeTerms(OrbitCount(), -1.0))
            balance.push_back(t);
        ip.AddRow(balance, Compare::kEqual, 0.0);
        const auto a = static_cast<double>(alpha.numerator);
        const auto b = static_cast<double>(alpha.denominator);
        // h - l = a m / b is whole, so m is a multiple of b: m = b z, z >= 1.
        const int z = ip.AddVariable(0.0, Kind::kInteger);
        size.push_back({z, -b});
        ip.AddRow(size, Compare::kEqual, 0.0);
        ip.AddRow({{z, 1.0}}, Compare::kAtLeast, 1.0);
        ip.AddRow({{z, b}}, Compare::kAtMost, static_cast<double>(mostColumns));
        for (std::uint32_t group : m_groups) {
            std::vector<Term> terms = GapTerms(group, m_structure.qualified[group] ? b : 1.0);
            if (!m_structure.qualified[group]) {
                ip.AddRow(std::move(terms), Compare::kEqual, 0.0);
                continue;
            }
            // b (white in S0 - white in S1) >= a m
            for (const Term& t : SizeTerms(0, -a))
                terms.push_back(t);
            ip.AddRow(std::move(terms), Compare::kAtLeast, 0.0);
        }
        const std::optional<std::vector<double>> x =
            ip.Solve(/*maximize=*/false, {milliseconds, kIntegerNodes});
        if (!x)
            return std::nullopt;
        std::vector<std::int64_t> counts;
        for (double v : *x)
            counts.push_back(std::llround(v));
        counts.pop_back(); // z
        return counts;
    }

    // One vertex of the schemes at alpha = a / b, exact: both sides b
    // columns, every qualified group a gap of at least a. Among the optimal
    // schemes it takes the one that puts the least black in either matrix: a
    // sparse vertex, with small denominators as a rule.
    std::optional<std::vector<mpq_class>> Vertex(const Fraction& alpha, int milliseconds) const {
        LinearProgram lp;
        for (int side = 0; side < 2; ++side)
            for (const auto& orbit : m_types) {
                const int black = std::popcount(orbit.front());
                lp.AddVariable(static_cast<double>(black) * static_cast<double>(orbit.size()),
                               Kind::kContinuous);
            }
        const auto a = static_cast<double>(alpha.numerator);
        const auto b = static_cast<double>(alpha.denominator);
        lp.AddRow(SizeTerms(0, 1.0), Compare::kEqual, b);
        lp.AddRow(SizeTerms(OrbitCount(), 1.0), Compare::kEqual, b);
        for (std::uint32_t group : m_groups)
            lp.AddRow(GapTerms(group, 1.0),
                      m_structure.qualified[group] ? Compare::kAtLeast : Compare::kEqual,
                      m_structure.qualified[group] ? a : 0.0);
        const std::optional<LinearProgram::Vertex> vertex =
            lp.SolveVertex(/*maximize=*/false, {milliseconds, 0});
        if (!vertex)
            return std::nullopt;
        return ExactVertex(lp, *vertex);
    }

    // Exact values times their common denominator, over the common factor
    // of what comes out: the fewest whole columns in those proportions.
    // Empty when a count passes 63 bits.
    static std::optional<std::vector<std::int64_t>> Scaled(const std::vector<mpq_class>& x) {
        mpz_class common = 1;
        for (const mpq_class& v : x)
            mpz_lcm(common.get_mpz_t(), common.get_mpz_t(), v.get_den_mpz_t());
        std::vector<mpz_class> whole;
        mpz_class factor = 0;
        for (const mpq_class& v : x) {
            whole.push_back(v.get_num() * (common / v.get_den()));
            mpz_gcd(factor.get_mpz_t(), factor.get_mpz_t(), whole.back().get_mpz_t());
        }
        std::vector<std::int64_t> counts;
        for (mpz_class& w : whole) {
            if (factor != 0)
                w /= factor;
            if (!w.fits_slong_p())
                return std::nullopt;
            counts.push_back(w.get_si());
        }
        return counts;
    }

    // The counted columns of S0 and S1, type by type; empty when m differs
    // between the two or exceeds what the counts hold.
    std::optional<Solution> Columns(const std::vector<std::int64_t>& counts) const {
        Solution solution;
        std::int64_t m[2] = {0, 0};
        for (int side = 0; side < 2; ++side) {
            std::vector<PatternCount>& listed = side == 0 ? solution.white : solution.black;
            for (std::size_t o = 0; o < m_types.size(); ++o) {
                const std::int64_t count = counts[side * m_types.size() + o];
                if (count <= 0)
                    continue;
                for (std::uint32_t code : m_types[o]) {
                    m[side] += count;
                    if (m[side] > static_cast<std::int64_t>(kMostCountedColumns))
                        return std::nullopt;
                    listed.push_back(
                        {static_cast<std::uint16_t>(code), static_cast<std::uint64_t>(count)});
                }
            }
        }
        if (m[0] != m[1])
            return std::nullopt;
        solution.m = static_cast<std::uint64_t>(m[0]);
        return solution;
    }

    std::size_t TypeCount() const { return m_types.size(); }

private:
    int OrbitCount() const { return static_cast<int>(m_types.size()); }

    void AddCounts(LinearProgram& lp, Kind kind, double sizeWeight) const {
        for (int side = 0; side < 2; ++side)
            for (const auto& orbit : m_types)
                lp.AddVariable(side == 0 ? sizeWeight * static_cast<double>(orbit.size()) : 0.0,
                               kind);
    }

    // m of one side: every orbit's count times its size.
    std::vector<Term> SizeTerms(int first, double factor) const {
        std::vector<Term> terms;
        for (int o = 0; o < OrbitCount(); ++o)
            terms.push_back({first + o, factor * static_cast<double>(
                                                     m_types[static_cast<std::size_t>(o)].size())});
        return terms;
    }

    // factor * (white columns of group in S0 - those in S1).
    std::vector<Term> GapTerms(std::uint32_t group, double factor) const {
        std::vector<Term> terms;
        for (int o = 0; o < OrbitCount(); ++o) {
            int white = 0;
            for (std::uint32_t code : m_types[static_cast<std::size_t>(o)])
                white += (code & group) == 0 ? 1 : 0;
            if (white == 0)
                continue;
            terms.push_back({o, factor * white});
            terms.push_back({OrbitCount() + o, -factor * white});
        }
        return terms;
    }

    const AccessStructure& m_structure;
    std::vector<std::vector<std::uint32_t>> m_types;
    std::vector<std::uint32_t> m_groups; // one of each orbit, the empty group left out
};

Result<Solution> Compute(const AccessStructure& s) {
    const auto start = std::chrono::steady_clock::now();
    const auto left = [&start] {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count();
        return kTimeBoundMilliseconds - static_cast<int>(spent);
    };
    const ColumnProgram program(s, RotationSymmetry(s));
    auto relaxed = program.Relaxed(kRelaxationGuardMilliseconds);
    if (!relaxed)
        return std::move(relaxed).fault();
    const std::optional<Fraction> alpha = Narrow(relaxed->first);
    if (!alpha)
        return MakeFault(Failure::kPairUnverified, {s.name});
    // A threshold scheme has a second, smaller program over column weights;
    // the two must agree.
    if (s.threshold && ThresholdOptimalContrast(s.n, *s.threshold) != alpha)
        return MakeFault(Failure::kPairUnverified, {s.name});
    std::optional<Solution> best;
    auto consider = [&](const ColumnProgram& from,
                        const std::optional<std::vector<std::int64_t>>& counts) {
        if (!counts)
            return;
        std::optional<Solution> solution = from.Columns(*counts);
        if (!solution || (best && solution->m >= best->m))
            return;
        if (CountsContrast(Sorted(*solution, s.n), s.qualified) == alpha) {
            solution->contrast = *alpha;
            best = std::move(solution);
        }
    };
    // The first schemes: a sparse vertex at alpha* and the relaxation's own,
    // each times its denominators; the smaller m that passes the check wins.
    if (const auto vertex = program.Vertex(*alpha, std::max(left(), 1)))
        consider(program, ColumnProgram::Scaled(*vertex));
    consider(program, ColumnProgram::Scaled(relaxed->second));
    // m is a multiple of alpha's denominator, so a scheme that reaches it is
    // smallest. The search looks for matrices the engine builds.
    const auto bound =
        std::min(best ? best->m - 1 : kMostOptimalMatrixColumns, kMostOptimalMatrixColumns);
    if (left() > 0 && bound >= static_cast<std::uint64_t>(alpha->denominator)) {
        const auto most = static_cast<std::int64_t>(bound);
        if (program.TypeCount() <= kMostSearchTypes) {
            consider(program, program.Smallest(*alpha, most, left()));
        } else {
            // Too many types to search: search the schemes that the structure's
            // mirror and swaps leave as they are, when that makes few enough.
            const ColumnProgram symmetric(s, MirrorAndSwapSymmetries(s));
            if (symmetric.TypeCount() <= kMostSearchTypes)
                consider(symmetric, symmetric.Smallest(*alpha, most, left()));
        }
    }
    if (best)
        return std::move(*best);
    return MakeFault(Failure::kPairUnverified, {s.name});
}

// The solution with every pattern renumbered by place.
Solution Renumbered(Solution solution, const Renumbering& place) {
    for (std::vector<PatternCount>* side : {&solution.white, &solution.black})
        for (PatternCount& type : *side)
            type.pattern = static_cast<std::uint16_t>(RenumberGroup(place, type.pattern));
    return solution;
}

// Computed once per structure and process, in the structure's canonical
// numbering (so any numbering of it gets the same contrast and m, and shares
// the entry), then numbered back. Only answers are remembered: a refusal is
// worked out again, and handed to each caller as its own value.
Result<Solution> Solve(const AccessStructure& structure) {
    static std::mutex lock;
    static std::map<std::pair<int, std::vector<bool>>, Solution> cache;
    CanonicalForm canonical = Canonical(structure.n, structure.qualified);
    const Renumbering back = InverseRenumbering(canonical.place);
    const std::pair key{structure.n, std::move(canonical.qualified)};
    std::optional<Solution> found;
    {
        const std::lock_guard guard(lock);
        if (const auto entry = cache.find(key); entry != cache.end())
            found = entry->second;
    }
    if (!found) {
        const AccessStructure renumbered{structure.n, key.second, structure.name,
                                         structure.threshold};
        Result<Solution> result = Compute(renumbered);
        if (!result)
            return result;
        found = std::move(*result);
        const std::lock_guard guard(lock);
        cache.emplace(key, *found);
    }
    Solution solution = Renumbered(std::move(*found), back);
    // Renumbering keeps the contrast; the check in the caller's numbering is cheap.
    if (CountsContrast(Sorted(solution, structure.n), structure.qualified) != solution.contrast)
        return MakeFault(Failure::kPairUnverified, {structure.name});
    return solution;
}

} // namespace

Result<OptimalPair> BuildOptimalPair(const AccessStructure& structure) {
    Result<Solution> solution = Solve(structure);
    if (!solution)
        return std::move(solution).fault();
    if (solution->m > kMostOptimalMatrixColumns)
        return MakeFault(Failure::kOptimalTooManyColumns,
                         {structure.name, std::to_string(kMostOptimalMatrixColumns),
                          std::to_string(solution->m)});
    return OptimalPair{Matrices(*solution, structure.n), solution->contrast};
}

Result<BuiltCounts> BuildOptimalCounts(const AccessStructure& structure) {
    Result<Solution> solution = Solve(structure);
    if (!solution)
        return std::move(solution).fault();
    return BuiltCounts{Sorted(*solution, structure.n), solution->contrast};
}

std::optional<Fraction> ThresholdOptimalContrast(int n, int k) {
    if (k < 2 || k > n || n > kMaxParticipants)
        return std::nullopt;
    // c_j (S0) and e_j (S1): how often each column of weight j appears, m = 1.
    auto binomial = [](int a, int b) {
        if (b < 0 || b > a)
            return 0.0;
        double v = 1;
        for (int i = 1; i <= b; ++i)
            v = v * (a - b + i) / i;
        return v;
    };
    LinearProgram lp;
    for (int j = 0; j < 2 * (n + 1); ++j)
        lp.AddVariable(0.0, Kind::kContinuous);
    const int d = lp.AddVariable(1.0, Kind::kContinuous, /*free=*/true);
    for (int side = 0; side < 2; ++side) {
        std::vector<Term> size;
        for (int j = 0; j <= n; ++j)
            size.push_back({side * (n + 1) + j, binomial(n, j)});
        lp.AddRow(size, Compare::kEqual, 1.0);
    }
    // A group of p sees white in the columns of weight j that miss it: C(n - p, j).
    for (int p = 1; p <= n; ++p) {
        std::vector<Term> terms;
        for (int j = 0; j <= n; ++j) {
            terms.push_back({j, binomial(n - p, j)});
            terms.push_back({n + 1 + j, -binomial(n - p, j)});
        }
        if (p < k) {
            lp.AddRow(terms, Compare::kEqual, 0.0);
            continue;
        }
        terms.push_back({d, -1.0});
        lp.AddRow(terms, Compare::kAtLeast, 0.0);
    }
    const std::optional<std::vector<double>> x = lp.Solve(
        /*maximize=*/true, {kTimeBoundMilliseconds, 0}, LinearProgram::Arithmetic::kRational);
    if (!x)
        return std::nullopt;
    return NearestFraction((*x)[static_cast<std::size_t>(d)], kTolerance, kMostDenominator);
}

std::optional<Fraction> VerifiedContrast(const BasisPair& pair,
                                         const std::vector<bool>& qualified) {
    if (pair.S0.GetCols() == 0 || qualified.size() != std::size_t{1}
                                                          << std::max(0, pair.S0.GetRows()))
        return std::nullopt;
    const PairVerdict verdict =
        VerifyBasisPair(pair, [&qualified](std::uint32_t g) { return qualified[g]; });
    if (!verdict.passed || !verdict.smallestContrast)
        return std::nullopt;
    return MakeFraction(*verdict.smallestContrast, pair.S0.GetCols());
}

} // namespace lumisplit
