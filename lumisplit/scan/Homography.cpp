#include "scan/Homography.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lumisplit::scan {

namespace {

constexpr int kUnknowns = 8;

// Solves a x = b in place by Gaussian elimination with partial pivoting;
// false when a is singular (or nearly: the points were collinear).
bool Solve(std::array<std::array<double, kUnknowns + 1>, kUnknowns>& rows,
           std::array<double, kUnknowns>& x) {
    for (int col = 0; col < kUnknowns; ++col) {
        int pivot = col;
        for (int r = col + 1; r < kUnknowns; ++r)
            if (std::abs(rows[r][col]) > std::abs(rows[pivot][col]))
                pivot = r;
        if (std::abs(rows[pivot][col]) < 1e-12)
            return false;
        std::swap(rows[col], rows[pivot]);
        for (int r = col + 1; r < kUnknowns; ++r) {
            const double factor = rows[r][col] / rows[col][col];
            for (int c = col; c <= kUnknowns; ++c)
                rows[r][c] -= factor * rows[col][c];
        }
    }
    for (int r = kUnknowns - 1; r >= 0; --r) {
        double sum = rows[r][kUnknowns];
        for (int c = r + 1; c < kUnknowns; ++c)
            sum -= rows[r][c] * x[c];
        x[r] = sum / rows[r][r];
    }
    return true;
}

// Twice the signed area of the triangle a b c: near zero when they lie on one line.
double Turn(PointF a, PointF b, PointF c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Whether any three of the points lie on one line, against the square of their spread.
bool Degenerate(const std::array<PointF, 4>& p) {
    double spread = 0;
    for (const PointF& q : p)
        spread = std::max(spread, std::abs(q.x - p[0].x) + std::abs(q.y - p[0].y));
    const double least = 1e-9 * spread * spread;
    for (int skip = 0; skip < 4; ++skip) {
        std::array<PointF, 3> t{};
        for (int i = 0, n = 0; i < 4; ++i)
            if (i != skip)
                t[n++] = p[i];
        if (std::abs(Turn(t[0], t[1], t[2])) <= least)
            return true;
    }
    return false;
}

} // namespace

std::optional<Homography> Homography::FromPairs(const std::array<PointF, 4>& from,
                                                const std::array<PointF, 4>& to) {
    if (Degenerate(from) || Degenerate(to))
        return std::nullopt;
    // x = (h0 u + h1 v + h2) / (h6 u + h7 v + 1), y likewise with h3 h4 h5.
    std::array<std::array<double, kUnknowns + 1>, kUnknowns> rows{};
    for (int i = 0; i < 4; ++i) {
        const double u = from[i].x, v = from[i].y, x = to[i].x, y = to[i].y;
        rows[2 * i] = {u, v, 1, 0, 0, 0, -u * x, -v * x, x};
        rows[2 * i + 1] = {0, 0, 0, u, v, 1, -u * y, -v * y, y};
    }
    std::array<double, kUnknowns> h{};
    if (!Solve(rows, h))
        return std::nullopt;
    Homography map;
    for (int i = 0; i < kUnknowns; ++i)
        map.m_h[i] = h[i];
    map.m_h[8] = 1;
    return map;
}

PointF Homography::Map(PointF p) const {
    const double w = m_h[6] * p.x + m_h[7] * p.y + m_h[8];
    return {(m_h[0] * p.x + m_h[1] * p.y + m_h[2]) / w, (m_h[3] * p.x + m_h[4] * p.y + m_h[5]) / w};
}

} // namespace lumisplit::scan
