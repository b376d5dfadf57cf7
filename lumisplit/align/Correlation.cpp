#include "align/Correlation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fftw3.h>
#include <mutex>
#include <new>

namespace lumisplit::align {

namespace {

// FFTW's planner is not safe from two threads at once; the transforms are.
std::mutex& PlannerLock() {
    static std::mutex lock;
    return lock;
}

int Cells(int points, int cell) {
    return (points + cell - 1) / cell;
}

// Expansion methods fill blocks of up to a few points with a fixed number of
// black points, which gives the signal a pattern repeating with the block;
// two unrelated shares of one method would match by that pattern alone. Its
// mean at each place modulo this period (which holds blocks of 1, 2, 3, 4
// and 6 points a side) is taken out first.
constexpr int kPeriod = 12;

// The signal as +1 (agreeing neighbours) or -1, less its mean at each
// place modulo kPeriod, summed into cells, written into rows `stride`
// floats apart.
void SumIntoCells(const BitGrid& signal, int cell, float* out, int stride) {
    std::array<std::array<double, kPeriod>, kPeriod> sums{};
    std::array<std::array<double, kPeriod>, kPeriod> counts{};
    for (int y = 0; y < signal.Height(); ++y)
        for (int x = 0; x < signal.Width(); ++x) {
            sums[y % kPeriod][x % kPeriod] += signal.Black(x, y) ? 1 : -1;
            counts[y % kPeriod][x % kPeriod] += 1;
        }
    std::array<std::array<float, kPeriod>, kPeriod> means{};
    for (int i = 0; i < kPeriod; ++i)
        for (int j = 0; j < kPeriod; ++j)
            means[i][j] = counts[i][j] > 0 ? static_cast<float>(sums[i][j] / counts[i][j]) : 0;
    for (int y = 0; y < signal.Height(); ++y) {
        float* row = out + static_cast<std::size_t>(y / cell) * static_cast<std::size_t>(stride);
        const auto& rowMeans = means[y % kPeriod];
        for (int x = 0; x < signal.Width(); ++x)
            row[x / cell] += (signal.Black(x, y) ? 1.0f : -1.0f) - rowMeans[x % kPeriod];
    }
}

// How many cells of a line of `a` cells and one of `b` cells placed `at`
// cells along overlap.
int Overlap(int a, int b, int at) {
    return std::min(a, b + at) - std::max(0, at);
}

} // namespace

int CellSide(int widestSide) {
    return std::max(1, Cells(widestSide, kCoarseCells));
}

int FftSize(int n) {
    for (int size = std::max(1, n);; ++size) {
        int rest = size;
        for (const int prime : {2, 3, 5, 7})
            while (rest % prime == 0)
                rest /= prime;
        if (rest == 1)
            return size;
    }
}

struct CoarseSearch::Arrays {
    int cell = 1;
    int minCells = 1;
    int cellsAX = 0, cellsAY = 0;
    int width = 0, height = 0; // the transforms' size: P columns, Q rows
    float* real = nullptr;
    fftwf_complex* spectrumA = nullptr;
    fftwf_complex* spectrumB = nullptr;
    fftwf_plan forwardB = nullptr;
    fftwf_plan backward = nullptr;

    std::size_t Reals() const { return static_cast<std::size_t>(width) * height; }
    std::size_t Complexes() const { return static_cast<std::size_t>(width / 2 + 1) * height; }

    ~Arrays() {
        const std::lock_guard<std::mutex> lock(PlannerLock());
        fftwf_destroy_plan(forwardB);
        fftwf_destroy_plan(backward);
        fftwf_free(real);
        fftwf_free(spectrumA);
        fftwf_free(spectrumB);
    }
};

std::uint64_t CoarseSearch::Bytes(int widthA, int heightA, int widthB, int heightB, int cell) {
    const std::uint64_t p =
        static_cast<std::uint64_t>(FftSize(Cells(widthA, cell) + Cells(widthB, cell) - 1));
    const std::uint64_t q =
        static_cast<std::uint64_t>(FftSize(Cells(heightA, cell) + Cells(heightB, cell) - 1));
    return p * q * sizeof(float) + 2 * (p / 2 + 1) * q * sizeof(fftwf_complex);
}

CoarseSearch::CoarseSearch(const BitGrid& a, int cell, int widthB, int heightB, int minCells)
    : m_arrays(std::make_unique<Arrays>()) {
    Arrays& s = *m_arrays;
    s.cell = cell;
    s.minCells = minCells;
    s.cellsAX = Cells(a.Width(), cell);
    s.cellsAY = Cells(a.Height(), cell);
    s.width = FftSize(s.cellsAX + Cells(widthB, cell) - 1);
    s.height = FftSize(s.cellsAY + Cells(heightB, cell) - 1);
    s.real = fftwf_alloc_real(s.Reals());
    s.spectrumA = fftwf_alloc_complex(s.Complexes());
    s.spectrumB = fftwf_alloc_complex(s.Complexes());
    if (!s.real || !s.spectrumA || !s.spectrumB)
        throw std::bad_alloc();
    fftwf_plan forwardA = nullptr;
    {
        const std::lock_guard<std::mutex> lock(PlannerLock());
        forwardA = fftwf_plan_dft_r2c_2d(s.height, s.width, s.real, s.spectrumA, FFTW_ESTIMATE);
        s.forwardB = fftwf_plan_dft_r2c_2d(s.height, s.width, s.real, s.spectrumB, FFTW_ESTIMATE);
        s.backward = fftwf_plan_dft_c2r_2d(s.height, s.width, s.spectrumB, s.real, FFTW_ESTIMATE);
    }
    std::fill(s.real, s.real + s.Reals(), 0.0f);
    SumIntoCells(a, cell, s.real, s.width);
    fftwf_execute(forwardA);
    const std::lock_guard<std::mutex> lock(PlannerLock());
    fftwf_destroy_plan(forwardA);
}

CoarseSearch::~CoarseSearch() = default;

CoarsePeak CoarseSearch::Search(const BitGrid& b) const {
    const Arrays& s = *m_arrays;
    const int cellsBX = Cells(b.Width(), s.cell);
    const int cellsBY = Cells(b.Height(), s.cell);
    std::fill(s.real, s.real + s.Reals(), 0.0f);
    SumIntoCells(b, s.cell, s.real, s.width);
    fftwf_execute(s.forwardB);
    // A times B's conjugate: transformed back, the sum over x of A(x) B(x - c).
    for (std::size_t i = 0; i < s.Complexes(); ++i) {
        const float ar = s.spectrumA[i][0], ai = s.spectrumA[i][1];
        const float br = s.spectrumB[i][0], bi = s.spectrumB[i][1];
        s.spectrumB[i][0] = ar * br + ai * bi;
        s.spectrumB[i][1] = ai * br - ar * bi;
    }
    fftwf_execute(s.backward);

    // Each place's sum over its overlap, in units of its own spread: the
    // sum of n independent cells spreads as the root of n.
    const auto visit = [&](auto&& seen) {
        for (int cy = -(cellsBY - s.minCells); cy <= s.cellsAY - s.minCells; ++cy) {
            const int overlapY = Overlap(s.cellsAY, cellsBY, cy);
            const float* row =
                s.real + static_cast<std::size_t>((cy + s.height) % s.height) * s.width;
            for (int cx = -(cellsBX - s.minCells); cx <= s.cellsAX - s.minCells; ++cx) {
                const int overlapX = Overlap(s.cellsAX, cellsBX, cx);
                if (overlapX >= s.minCells && overlapY >= s.minCells)
                    seen(cx, cy,
                         row[(cx + s.width) % s.width] /
                             std::sqrt(static_cast<double>(overlapX) * overlapY));
            }
        }
    };
    double count = 0, sum = 0, squares = 0, best = -1e300;
    CoarsePeak peak;
    visit([&](int cx, int cy, double z) {
        count += 1;
        sum += z;
        squares += z * z;
        if (z > best) {
            best = z;
            peak.cellX = cx;
            peak.cellY = cy;
        }
    });
    if (count == 0)
        return peak;
    double next = -1e300;
    visit([&](int cx, int cy, double z) {
        if (std::abs(cx - peak.cellX) > 2 || std::abs(cy - peak.cellY) > 2)
            next = std::max(next, z);
    });
    const double mean = sum / count;
    const double spread = std::sqrt(std::max(squares / count - mean * mean, 1e-30));
    peak.best = (best - mean) / spread;
    peak.nextBest = next == -1e300 ? 0 : (next - mean) / spread;
    return peak;
}

} // namespace lumisplit::align
