#pragma once
// The projective map between two planes, fixed by four point pairs: how a
// flat sheet appears in a scan or a photograph taken at an angle.

#include <array>
#include <optional>

namespace lumisplit::scan {

struct PointF {
    double x = 0;
    double y = 0;
};

class Homography {
public:
    // The map taking from[i] to to[i]; empty when three of the points lie on
    // one line (on either side), so that no map takes them.
    static std::optional<Homography> FromPairs(const std::array<PointF, 4>& from,
                                               const std::array<PointF, 4>& to);

    PointF Map(PointF point) const;

private:
    // Row by row, the last coefficient fixed at 1.
    std::array<double, 9> m_h{};
};

} // namespace lumisplit::scan
