/*
 * Computes, with exact rationals, the largest contrast a pair of share distributions can reach for
 * an access structure, by solving a linear program with a dense two-phase simplex.
 * ExactOptimalContrast builds the constraint rows and the objective, and Tableau appends one
 * artificial column per row followed by the right-hand side. Maximize first drives the artificials
 * out to find a feasible basis and then optimises the real objective over the original columns.
 * Every entry is a Rational held in 128-bit integers and reduced each time one is constructed.
 */
#include "ExactLp.h"

#include <stdexcept>

namespace lumisplit::test {

namespace {

// A 128-bit integer from the GNU extension; __extension__ silences the pedantic warning it would
// otherwise raise.
__extension__ using Wide = __int128;

// Euclid's algorithm on absolute values; Gcd(0, 0) is 0, which the Rational constructor's g > 1
// test skips.
Wide Gcd(Wide a, Wide b) {
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0) {
        const Wide r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// A rational in 128 bits; the tableaux here stay far from that.
struct Rational {
    Wide num = 0;
    Wide den = 1;
    Rational() = default;
    // Moves the sign into the numerator and reduces. For example, Rational(4, -6) becomes -4/6 and
    // then, with g = 2, -2/3.
    Rational(Wide n, Wide d = 1) : num(n), den(d) {
        if (den < 0) {
            num = -num;
            den = -den;
        }
        const Wide g = Gcd(num, den);
        if (g > 1) {
            num /= g;
            den /= g;
        }
    }
    // The operators form an unreduced cross product and let the constructor reduce it and restore
    // a positive denominator.
    friend Rational operator+(Rational a, Rational b) {
        return {a.num * b.den + b.num * a.den, a.den * b.den};
    }
    friend Rational operator-(Rational a, Rational b) {
        return {a.num * b.den - b.num * a.den, a.den * b.den};
    }
    friend Rational operator*(Rational a, Rational b) { return {a.num * b.num, a.den * b.den}; }
    friend Rational operator/(Rational a, Rational b) { return {a.num * b.den, a.den * b.num}; }
    // Cross-multiplying gives the right order only because the constructor keeps both denominators
    // positive.
    friend bool operator<(Rational a, Rational b) { return a.num * b.den < b.num * a.den; }
    bool IsZero() const { return num == 0; }
};

// Dense tableau of A x = b (b >= 0), x >= 0, with Bland's rule (no cycling).
class Tableau {
public:
    // Row i gets a 1 in artificial column m_cols + i and then b[i] as its last entry, so the
    // artificials form the starting basis.
    Tableau(std::vector<std::vector<Rational>> a, std::vector<Rational> b)
        : m_rows(a.size()), m_cols(a.empty() ? 0 : a[0].size()) {
        // Artificial variable per row, basic at the start.
        for (std::size_t i = 0; i < m_rows; ++i) {
            a[i].resize(m_cols + m_rows);
            a[i][m_cols + i] = Rational(1);
            a[i].push_back(b[i]);
            m_basis.push_back(m_cols + i);
        }
        m_t = std::move(a);
    }

    // Maximizes c x (c over the original variables); nullopt when infeasible.
    std::optional<Rational> Maximize(const std::vector<Rational>& c) {
        // Phase one maximises minus the sum of the artificials; a maximum below zero means no x >=
        // 0 satisfies A x = b.
        std::vector<Rational> phase1(m_cols + m_rows);
        for (std::size_t i = 0; i < m_rows; ++i)
            phase1[m_cols + i] = Rational(-1);
        if (Run(phase1, m_cols + m_rows) < Rational(0))
            return std::nullopt;
        // Artificials still basic sit at zero: pivot them out where a real column allows.
        for (std::size_t i = 0; i < m_rows; ++i)
            if (m_basis[i] >= m_cols)
                for (std::size_t j = 0; j < m_cols; ++j)
                    if (!m_t[i][j].IsZero()) {
                        Pivot(i, j);
                        break;
                    }
        // Phase two is limited to the original columns, so an artificial left in the basis at zero
        // can never re-enter.
        return Run(c, m_cols);
    }

private:
    // Simplex on the first `usable` columns for objective c; answers its value.
    Rational Run(const std::vector<Rational>& c, std::size_t usable) {
        while (true) {
            std::size_t enter = usable;
            // Bland's rule: the loop stops at the first column with a positive reduced cost, c_j
            // minus the basic costs times column j.
            for (std::size_t j = 0; j < usable && enter == usable; ++j) {
                Rational reduced = j < c.size() ? c[j] : Rational(0);
                for (std::size_t i = 0; i < m_rows; ++i)
                    if (m_basis[i] < c.size())
                        reduced = reduced - c[m_basis[i]] * m_t[i][j];
                if (Rational(0) < reduced)
                    enter = j;
            }
            if (enter == usable)
                break;
            std::size_t leave = m_rows;
            Rational best;
            for (std::size_t i = 0; i < m_rows; ++i) {
                if (!(Rational(0) < m_t[i][enter]))
                    continue;
                const Rational ratio = m_t[i].back() / m_t[i][enter];
                // Ratio test on positive entries only; on equal ratios, the row whose basic
                // variable has the lower index leaves, which with the entering rule rules out
                // cycling.
                if (leave == m_rows || ratio < best ||
                    (!(best < ratio) && m_basis[i] < m_basis[leave])) {
                    leave = i;
                    best = ratio;
                }
            }
            if (leave == m_rows)
                throw std::runtime_error("unbounded");
            Pivot(leave, enter);
        }
        // The objective value is the sum of each basic cost times its row's right-hand side.
        Rational value;
        for (std::size_t i = 0; i < m_rows; ++i)
            if (m_basis[i] < c.size())
                value = value + c[m_basis[i]] * m_t[i].back();
        return value;
    }

    // Scales the pivot row to 1 at col and clears col from every other row, including the
    // right-hand side column.
    void Pivot(std::size_t row, std::size_t col) {
        const Rational p = m_t[row][col];
        for (Rational& v : m_t[row])
            v = v / p;
        for (std::size_t i = 0; i < m_rows; ++i) {
            if (i == row || m_t[i][col].IsZero())
                continue;
            const Rational f = m_t[i][col];
            for (std::size_t j = 0; j < m_t[i].size(); ++j)
                m_t[i][j] = m_t[i][j] - f * m_t[row][j];
        }
        m_basis[row] = col;
    }

    std::size_t m_rows, m_cols;
    std::vector<std::vector<Rational>> m_t;
    // m_basis[i] is the column basic in row i.
    std::vector<std::size_t> m_basis;
};

} // namespace

// Variables are laid out as x_t for t < types, y_t after them, d at 2 * types, then one slack per
// qualified nonempty group. For n = 2 with only 0b11 qualified, that gives cols = 8 + 1 + 1 = 10
// and rows = 2 + 3 = 5.
std::optional<Fraction> ExactOptimalContrast(int n, const std::vector<bool>& qualified) {
    const std::size_t types = std::size_t{1} << n;
    // Variables: x_t (S0), y_t (S1), d, then a slack per qualified group.
    std::size_t slacks = 0;
    for (std::size_t g = 1; g < types; ++g)
        slacks += qualified[g] ? 1 : 0;
    const std::size_t d = 2 * types;
    const std::size_t cols = d + 1 + slacks;
    std::vector<std::vector<Rational>> a;
    std::vector<Rational> b;
    // Each side's weights over the 2^n column types must sum to 1.
    for (int side = 0; side < 2; ++side) {
        std::vector<Rational> row(cols);
        for (std::size_t t = 0; t < types; ++t)
            row[side * types + t] = Rational(1);
        a.push_back(row);
        b.emplace_back(1);
    }
    std::size_t slack = d + 1;
    // For each nonempty group g, the weight on types with no bit in g must be equal on both sides,
    // or for a qualified g exceed on the x side by at least d. Group 0 is skipped because its row
    // would reduce to 1 - 1 = 0.
    for (std::size_t g = 1; g < types; ++g) {
        std::vector<Rational> row(cols);
        for (std::size_t t = 0; t < types; ++t)
            if ((t & g) == 0) {
                row[t] = Rational(1);
                row[types + t] = Rational(-1);
            }
        if (qualified[g]) {
            row[d] = Rational(-1);
            // The slack takes up any excess beyond d, turning the inequality into an equality row
            // with a right-hand side of 0.
            row[slack++] = Rational(-1);
        }
        a.push_back(row);
        b.emplace_back(0);
    }
    std::vector<Rational> objective(cols);
    objective[d] = Rational(1);
    Tableau tableau(std::move(a), std::move(b));
    const std::optional<Rational> best = tableau.Maximize(objective);
    if (!best)
        return std::nullopt;
    return MakeFraction(static_cast<std::int64_t>(best->num), static_cast<std::int64_t>(best->den));
}

} // namespace lumisplit::test
