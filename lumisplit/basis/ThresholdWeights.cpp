#include "basis/ThresholdWeights.h"

#include "base/Limits.h"
#include "basis/ClassicCounts.h"
#include "basis/Construction.h"
#include "basis/RequestCheck.h"
#include "basis/Threshold.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gmpxx.h>
#include <numbers>
#include <stdexcept>

namespace lumisplit {

namespace {

mpz_class Binomial(int a, int b) {
    mpz_class c;
    if (b < 0 || b > a)
        return c;
    mpz_bin_uiui(c.get_mpz_t(), static_cast<unsigned long>(a), static_cast<unsigned long>(b));
    return c;
}

std::optional<std::uint64_t> Narrow(const mpz_class& value) {
    if (value < 0 || mpz_sizeinbase(value.get_mpz_t(), 2) > 64)
        return std::nullopt;
    std::uint64_t out = 0;
    mpz_export(&out, nullptr, -1, sizeof out, 0, 0, value.get_mpz_t());
    return out;
}

std::optional<std::int64_t> NarrowSigned(const mpz_class& value) {
    const std::optional<std::uint64_t> u = Narrow(value);
    if (!u || *u > static_cast<std::uint64_t>(INT64_MAX))
        return std::nullopt;
    return static_cast<std::int64_t>(*u);
}

WideContrast ContrastOf(const mpq_class& q) {
    WideContrast c;
    c.text = q.get_num().get_str() + "/" + q.get_den().get_str();
    c.value = q.get_d();
    c.numerator = NarrowSigned(q.get_num());
    c.denominator = NarrowSigned(q.get_den());
    if (!c.numerator || !c.denominator)
        c.numerator = c.denominator = std::nullopt;
    return c;
}

// Whether the columns are divided by their common factor: the optimal pair
// keeps only its proportions, the classic one its own m.
enum class Divide { kNo, kYes };

mpz_class Big(const Digits& count) {
    mpz_class value;
    mpz_import(value.get_mpz_t(), count.size(), 1, sizeof(std::uint64_t), 0, 0, count.data());
    return value;
}

Digits ToDigits(const mpz_class& value, std::size_t digits) {
    Digits out(digits, 0);
    std::size_t written = 0;
    std::vector<std::uint64_t> low(digits, 0); // least significant first
    mpz_export(low.data(), &written, -1, sizeof(std::uint64_t), 0, 0, value.get_mpz_t());
    std::copy(low.rbegin(), low.rend(), out.begin());
    return out;
}

// Both sides from weight-indexed integers (white where positive, black
// where negative).
WeightCounts FromDifference(int n, int k, const std::vector<mpz_class>& difference, Divide divide) {
    mpz_class factor = 0;
    for (const mpz_class& d : difference)
        factor = gcd(factor, d);
    if (divide == Divide::kNo || factor == 0)
        factor = 1;
    mpz_class m = 0;
    std::vector<mpz_class> reduced;
    for (const mpz_class& d : difference) {
        reduced.push_back(d / factor);
        if (reduced.back() > 0)
            m += reduced.back();
    }
    const std::size_t digits = (mpz_sizeinbase(m.get_mpz_t(), 2) + 63) / 64;
    WeightCounts counts{.n = n, .k = k, .m = ToDigits(m, digits), .white = {}, .black = {}};
    for (const mpz_class& d : reduced) {
        counts.white.push_back(ToDigits(d > 0 ? d : mpz_class(0), digits));
        counts.black.push_back(ToDigits(d < 0 ? mpz_class(-d) : mpz_class(0), digits));
    }
    return counts;
}

// The classic pair by weight, less the columns common to both sides (which
// come off pattern by pattern, so weight by weight here).
std::optional<WeightCounts> ClassicWeights(int n, int k, Scheme scheme) {
    // Offered where the pair's own counts fit in 64 bits, as for n <= 9.
    std::vector<mpz_class> difference(static_cast<std::size_t>(n) + 1);
    if (scheme == kScheme2N) {
        // S0: all white or all black, S1: the patterns of weight n / 2.
        difference[0] = Binomial(n - 1, n / 2);
        difference[static_cast<std::size_t>(n)] = Binomial(n - 1, n / 2 - 1);
        difference[static_cast<std::size_t>(n / 2)] = -Binomial(n, n / 2);
    } else if (scheme == kSchemeNN) {
        for (int w = 0; w <= n; ++w)
            difference[static_cast<std::size_t>(w)] = (w % 2 == 0 ? 1 : -1) * Binomial(n, w);
    } else {
        const std::optional<ColumnsByWeight> byWeight = ThresholdColumnsByWeight(n, k);
        if (!byWeight)
            return std::nullopt;
        for (int w = 0; w <= n; ++w) {
            const auto i = static_cast<std::size_t>(w);
            const mpz_class white = static_cast<unsigned long>((*byWeight)[0][i]);
            const mpz_class black = static_cast<unsigned long>((*byWeight)[1][i]);
            difference[i] = (white - black) * Binomial(n, w);
        }
    }
    WeightCounts counts = FromDifference(n, k, difference, Divide::kNo);
    if (counts.m.size() > 1)
        return std::nullopt;
    return counts;
}

// The contrast-optimal symmetric pair. S0 - S1, as a distribution over the
// weights, must vanish on every polynomial in w of degree below k (that is
// what keeps groups of fewer than k blind), and the gap of a k-group is its
// inner product with C(n - w, k) / C(n, k), a polynomial of degree k. The
// best such difference lives on k + 1 weights x_0 < ... < x_k, in proportion
// 1 / prod_{j != i} |x_i - x_j| with alternating signs: the discrete
// Chebyshev problem, whose reference the exchange below finds exactly.
class Reference {
public:
    Reference(int n, int k) : m_n(n), m_k(k) {
        // The extrema of the Chebyshev polynomial, made distinct integers.
        for (int i = 0; i <= k; ++i) {
            const double x = n / 2.0 * (1 - std::cos(std::numbers::pi * i / k));
            int xi = static_cast<int>(std::lround(x));
            xi = std::clamp(xi, m_x.empty() ? 0 : m_x.back() + 1, n - (k - i));
            m_x.push_back(xi);
        }
    }

    // Exchanges one weight at a time until no weight deviates more than the
    // reference's levelled error: each exchange raises that error, so a
    // reference never repeats and the exchange ends.
    void Settle() {
        for (;;) {
            Weigh();
            int worst = -1;
            mpz_class largest = m_lcm;
            mpz_class worstValue;
            for (int x = 0; x <= m_n; ++x) {
                const mpz_class u = Deviation(x);
                if (abs(u) > largest) {
                    largest = abs(u);
                    worst = x;
                    worstValue = u;
                }
            }
            if (worst < 0)
                return;
            Exchange(worst, sgn(worstValue) * (m_k % 2 == 0 ? 1 : -1));
        }
    }

    // S0 - S1 by weight: positive at even i, negative at odd i.
    std::vector<mpz_class> Difference() const {
        std::vector<mpz_class> d(static_cast<std::size_t>(m_n) + 1);
        for (std::size_t i = 0; i < m_x.size(); ++i)
            d[static_cast<std::size_t>(m_x[i])] = (i % 2 == 0 ? 1 : -1) * m_scaled[i];
        return d;
    }

private:
    // D_i = prod_{j != i} |x_i - x_j|, their lcm L and L / D_i.
    void Weigh() {
        std::vector<mpz_class> products;
        m_lcm = 1;
        for (std::size_t i = 0; i < m_x.size(); ++i) {
            mpz_class product = 1;
            for (std::size_t j = 0; j < m_x.size(); ++j)
                if (j != i)
                    product *= std::abs(m_x[i] - m_x[j]);
            m_lcm = lcm(m_lcm, product);
            products.push_back(product);
        }
        m_scaled.clear();
        for (const mpz_class& product : products)
            m_scaled.push_back(m_lcm / product);
    }

    // The levelled error curve at x, times L / h: sum_i L / D_i prod_{j != i}
    // (x - x_j), whose sign times (-1)^k is that of the error (+1 at x_0).
    mpz_class Deviation(int x) const {
        mpz_class sum = 0;
        for (std::size_t i = 0; i < m_x.size(); ++i) {
            mpz_class term = m_scaled[i];
            for (std::size_t j = 0; j < m_x.size(); ++j)
                if (j != i)
                    term *= x - m_x[j];
            sum += term;
        }
        return sum;
    }

    // Takes x in, keeping the signs alternating (the error at x_i is (-1)^i).
    void Exchange(int x, int sign) {
        const auto at = std::upper_bound(m_x.begin(), m_x.end(), x) - m_x.begin();
        auto signAt = [](std::ptrdiff_t i) { return i % 2 == 0 ? 1 : -1; };
        const auto last = static_cast<std::ptrdiff_t>(m_x.size()) - 1;
        if (at == 0) {
            if (sign == signAt(0)) {
                m_x.front() = x;
            } else {
                m_x.pop_back();
                m_x.insert(m_x.begin(), x);
            }
        } else if (at > last) {
            if (sign == signAt(last)) {
                m_x.back() = x;
            } else {
                m_x.erase(m_x.begin());
                m_x.push_back(x);
            }
        } else {
            const std::ptrdiff_t replaced = sign == signAt(at - 1) ? at - 1 : at;
            m_x[static_cast<std::size_t>(replaced)] = x;
        }
    }

    int m_n, m_k;
    std::vector<int> m_x; // ascending
    mpz_class m_lcm;
    std::vector<mpz_class> m_scaled;
};

// The largest n whose classic counts fit for every k, worked out once.
int LargestClassic() {
    for (int n = kMaxParticipants + 1; n <= kMaxWideParticipants; ++n)
        for (int k = 2; k <= n; ++k)
            if (!ClassicWeights(n, k, k == n ? kSchemeNN : kSchemeKN))
                return n - 1;
    return kMaxWideParticipants;
}

} // namespace

std::optional<std::uint64_t> NarrowCount(const Digits& count) {
    for (std::size_t i = 0; i + 1 < count.size(); ++i)
        if (count[i] != 0)
            return std::nullopt;
    return count.empty() ? 0 : count.back();
}

std::string CountText(const Digits& count) {
    return Big(count).get_str();
}

int ThresholdOf(const SchemeRequest& request) {
    if (request.scheme == kScheme22 || request.scheme == kScheme2N)
        return 2;
    return request.scheme == kSchemeNN ? request.n : request.k;
}

std::string WideFiguresText(const WideFigures& figures, Construction construction) {
    const mpq_class contrast(figures.contrast);
    char approximate[32];
    std::snprintf(approximate, sizeof approximate, "%.3g", contrast.get_d());
    return "m = " + figures.m + ", contrast " + figures.contrast + " (about " + approximate +
           ") (" + std::string(ConstructionToken(construction)) + " construction)";
}

bool IsWideRequest(const SchemeRequest& request) {
    return (request.scheme == kScheme2N || request.scheme == kSchemeNN ||
            request.scheme == kSchemeKN) &&
           request.n > kMaxParticipants;
}

std::optional<Fault> WideRequestRefusal(const SchemeRequest& request) {
    if (request.n <= kMaxParticipants || request.scheme == kScheme22)
        return RequestRefusal(request);
    if (!IsWideRequest(request))
        return RequestRefusal(request); // general: its own limit
    if (request.n > kMaxWideParticipants)
        return Fault{Failure::kBasisParticipants,
                     {std::to_string(kMinParticipants), std::to_string(kMaxWideParticipants),
                      std::to_string(request.n)}};
    if (request.scheme == kSchemeKN && (request.k < 2 || request.k > request.n))
        return Fault{Failure::kBasisThreshold,
                     {std::to_string(request.n), std::to_string(request.k)}};
    if (request.method != kRandomBasisColumn)
        return Fault{Failure::kBasisWideMethod,
                     {std::to_string(request.n), std::string(TermOf(request.method).token),
                      std::to_string(kMaxParticipants)}};
    return std::nullopt;
}

int LargestClassicWideN() {
    static const int largest = LargestClassic();
    return largest;
}

std::optional<WideContrast> WeightContrast(const WeightCounts& counts) {
    const int n = counts.n;
    std::vector<mpz_class> d;
    for (int w = 0; w <= n; ++w) {
        const auto i = static_cast<std::size_t>(w);
        d.push_back(Big(counts.white[i]) - Big(counts.black[i]));
    }
    // Groups of fewer than k: the same weight moments up to k - 1 on both sides.
    for (int i = 0; i < counts.k; ++i) {
        mpz_class moment = 0;
        for (int w = 0; w <= n; ++w)
            moment += d[static_cast<std::size_t>(w)] * Binomial(w, i);
        if (moment != 0)
            return std::nullopt;
    }
    std::optional<mpq_class> smallest;
    for (int q = counts.k; q <= n; ++q) {
        mpz_class gap = 0;
        for (int w = 0; w <= n; ++w)
            gap += d[static_cast<std::size_t>(w)] * Binomial(n - w, q);
        mpq_class contrast(gap, Big(counts.m) * Binomial(n, q));
        contrast.canonicalize();
        if (!smallest || contrast < *smallest)
            smallest = contrast;
    }
    if (!smallest || *smallest <= 0)
        return std::nullopt;
    return ContrastOf(*smallest);
}

Result<BuiltWeights> BuildWeightCounts(const SchemeRequest& request) {
    if (std::optional<Fault> refusal = WideRequestRefusal(request))
        return std::move(*refusal);
    const int n = request.n;
    const int k = ThresholdOf(request);
    std::optional<WeightCounts> counts;
    if (request.construction == Construction::kClassic) {
        counts = ClassicWeights(n, k, request.scheme);
    } else {
        Reference reference(n, k);
        reference.Settle();
        counts = FromDifference(n, k, reference.Difference(), Divide::kYes);
    }
    if (!counts)
        return Fault{Failure::kBasisKNUncountable, {std::to_string(n), std::to_string(k)}};
    std::optional<WideContrast> contrast = WeightContrast(*counts);
    if (!contrast) // both constructions keep smaller groups blind
        throw std::logic_error("threshold weights without a contrast");
    return BuiltWeights{std::move(*counts), std::move(*contrast)};
}

} // namespace lumisplit
