#include "basis/ExactVertex.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace lumisplit {

namespace {

// A pivot below this (after float elimination) marks rows that depend on
// those already taken; the exact solve then decides.
constexpr double kSmallestPivot = 1e-9;

using Rows = std::vector<std::vector<double>>;

// The programs solved here have whole coefficients and bounds, exact in a
// double well beyond these.
bool Whole(double v) {
    return std::fabs(v) < 0x1p52 && v == std::floor(v);
}

// Of the given rows, as many independent ones as there are columns (the
// columns are independent at a vertex), picked by float elimination with
// partial pivoting; empty when there are not that many.
std::optional<std::vector<std::size_t>> IndependentRows(Rows rows, std::size_t columns) {
    std::vector<std::size_t> chosen;
    std::vector<bool> used(rows.size(), false);
    for (std::size_t c = 0; c < columns; ++c) {
        std::size_t best = rows.size();
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (!used[r] &&
                (best == rows.size() || std::fabs(rows[r][c]) > std::fabs(rows[best][c])))
                best = r;
        if (best == rows.size() || std::fabs(rows[best][c]) < kSmallestPivot)
            return std::nullopt;
        used[best] = true;
        chosen.push_back(best);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (used[r] || rows[r][c] == 0.0)
                continue;
            const double factor = rows[r][c] / rows[best][c];
            for (std::size_t j = c; j < columns; ++j)
                rows[r][j] -= factor * rows[best][j];
        }
    }
    return chosen;
}

// Solves the square system a x = b (b as a last column) of integers. Rows
// are eliminated fraction-free, each divided by the common factor of its
// entries, and a row without the pivot's column is left as it is: the
// tight rows are sparse, and rationals would spend most of the time on the
// gcds of their every step.
std::optional<std::vector<mpq_class>> Solve(std::vector<std::vector<mpz_class>> a) {
    const std::size_t n = a.size();
    auto nonzeros = [n](const std::vector<mpz_class>& row, std::size_t from) {
        std::size_t count = 0;
        for (std::size_t j = from; j < n; ++j)
            count += sgn(row[j]) != 0 ? 1 : 0;
        return count;
    };
    mpz_class content, left, right;
    for (std::size_t c = 0; c < n; ++c) {
        // The sparsest row that holds the column: the fewest entries filled in.
        std::size_t pivot = n;
        std::size_t fewest = n + 1;
        for (std::size_t r = c; r < n; ++r)
            if (sgn(a[r][c]) != 0)
                if (const std::size_t count = nonzeros(a[r], c); count < fewest) {
                    pivot = r;
                    fewest = count;
                }
        if (pivot == n)
            return std::nullopt;
        std::swap(a[c], a[pivot]);
        const std::vector<mpz_class>& p = a[c];
        for (std::size_t r = c + 1; r < n; ++r) {
            std::vector<mpz_class>& row = a[r];
            if (sgn(row[c]) == 0)
                continue;
            content = gcd(p[c], row[c]);
            left = p[c] / content;
            right = row[c] / content;
            content = 0;
            for (std::size_t j = c; j <= n; ++j) {
                row[j] *= left;
                if (sgn(p[j]) != 0)
                    row[j] -= right * p[j];
                if (content != 1 && sgn(row[j]) != 0)
                    mpz_gcd(content.get_mpz_t(), content.get_mpz_t(), row[j].get_mpz_t());
            }
            if (content > 1)
                for (std::size_t j = c + 1; j <= n; ++j)
                    if (sgn(row[j]) != 0)
                        mpz_divexact(row[j].get_mpz_t(), row[j].get_mpz_t(), content.get_mpz_t());
        }
    }
    std::vector<mpq_class> x(n);
    for (std::size_t r = n; r-- > 0;) {
        mpq_class sum = mpq_class(a[r][n]);
        for (std::size_t j = r + 1; j < n; ++j)
            if (sgn(a[r][j]) != 0)
                sum -= mpq_class(a[r][j]) * x[j];
        x[r] = sum / mpq_class(a[r][r]);
    }
    return x;
}

} // namespace

std::optional<std::vector<mpq_class>> ExactVertex(const LinearProgram& lp,
                                                  const LinearProgram::Vertex& vertex) {
    const auto variables = static_cast<std::size_t>(lp.VariableCount());
    if (vertex.values.size() != variables || vertex.tight.size() != lp.Rows().size())
        return std::nullopt;
    // A value that the simplex leaves at zero is exactly zero after rounding.
    std::vector<std::size_t> support;
    std::vector<std::ptrdiff_t> place(variables, -1);
    for (std::size_t j = 0; j < variables; ++j)
        if (vertex.values[j] != 0.0) {
            place[j] = static_cast<std::ptrdiff_t>(support.size());
            support.push_back(j);
        }
    std::vector<const LinearProgram::Row*> tight;
    Rows floats;
    for (std::size_t i = 0; i < lp.Rows().size(); ++i) {
        if (!vertex.tight[i])
            continue;
        const LinearProgram::Row& row = lp.Rows()[i];
        if (!Whole(row.bound) || !std::ranges::all_of(row.terms, [](const LinearProgram::Term& t) {
                return Whole(t.coefficient);
            }))
            return std::nullopt;
        std::vector<double> dense(support.size(), 0.0);
        for (const LinearProgram::Term& t : row.terms)
            if (const std::ptrdiff_t p = place[static_cast<std::size_t>(t.variable)]; p >= 0)
                dense[static_cast<std::size_t>(p)] = t.coefficient;
        tight.push_back(&row);
        floats.push_back(std::move(dense));
    }
    const std::optional<std::vector<std::size_t>> chosen = IndependentRows(floats, support.size());
    if (!chosen)
        return std::nullopt;
    std::vector<std::vector<mpz_class>> system;
    for (std::size_t r : *chosen) {
        std::vector<mpz_class> exact(support.size() + 1, 0);
        for (std::size_t p = 0; p < support.size(); ++p)
            exact[p] = floats[r][p];
        exact.back() = tight[r]->bound;
        system.push_back(std::move(exact));
    }
    const std::optional<std::vector<mpq_class>> solved = Solve(std::move(system));
    if (!solved)
        return std::nullopt;
    std::vector<mpq_class> values(variables, 0);
    for (std::size_t p = 0; p < support.size(); ++p) {
        const double rounded = vertex.values[support[p]];
        if (sgn((*solved)[p]) != (rounded > 0.0 ? 1 : -1))
            return std::nullopt;
        values[support[p]] = (*solved)[p];
    }
    return values;
}

} // namespace lumisplit
