// The construction. Let T be the reveal transform: pixel p of B lands on
// pixel Tp of A. A is uniformly random. Each pixel of B is bound to one pixel
// of A and XORed with one secret's bit there (black flips it), or is fresh
// randomness:
//   serving the first secret:  B(p) = A(p)  ^ first(p)   (seen at p, straight)
//   serving the second secret: B(p) = A(Tp) ^ second(Tp) (seen at Tp, transformed)
// No pixel of A may serve two pixels of B, or B would not be uniform, so the
// roles follow the orbits of T (p, Tp, T^2 p, ...), and every pixel of an
// orbit takes the orbit's role:
//   - cycles (flips, turns: orbits of 2 or 4 pixels): the first role binds
//     each B(p) to A(p), the second to A(Tp), the next pixel of the cycle; in
//     both, the cycle's A pixels serve one B pixel each.
//   - chains (shifts): p, Tp, ... until T takes the pixel out of the picture.
//     The first role binds every B(p) to A(p); the second binds B(p) to
//     A(Tp), and the chain's last pixel, which T takes out of the picture, is
//     fresh (its A pixel stays unused at the chain's start).
//   - fixed points (a flip's axis in a picture of odd side, a turn's centre):
//     p = Tp shows in both stacks alike, so it serves neither and is fresh.
// The roles form a checkerboard of orbits, so that each secret has about
// half the pixels, spread evenly, in its stack: the parity of x + y of one
// pixel of the orbit (a flip's or half turn's pixel in the first half, a
// chain's start), or for a quarter turn of an even side, x + y + the number
// of quarter turns from the top left quadrant, which is the same all round
// the orbit. Served pixels show their secret at contrast 1/2 and the others
// are black 3/4 of the time in either stack, so each secret shows at about
// 1/4, and neither stack's darkness depends on the other secret.
//
// What pairs of pixels tell: B(p) bound to A(Tp) lies over A(p) in the
// straight stack, where A(Tp) shows too, at Tp; both are white only where
// the second secret is white at Tp. Likewise the transformed stack is white
// at both Tp and p, for a B(p) bound to A(p), only where the first secret is
// white at p. Any binding of a B pixel to an A pixel it does not lie on has
// this, so it is told (README, the split's output), not hidden.

#include "shares/SecondSecret.h"

#include "imaging/PixelRows.h"
#include "random/RandomSource.h"
#include "shares/RowBlocks.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

namespace lumisplit {

namespace {

constexpr std::int64_t kFar = std::numeric_limits<std::int64_t>::max();

// The role of B's pixel p and, for the second, the A pixel it is bound to:
// closed forms for each transform, so that a pixel costs a few instructions.
struct Binding {
    enum Role { kFirst, kSecond, kFresh } role = kFresh;
    std::int64_t x = 0, y = 0; // the A pixel bound to
};

class Roles {
public:
    Roles(const LayerTransform& reveal, std::int64_t width, std::int64_t height)
        : m_kind(reveal.kind), m_dx(reveal.dx), m_dy(reveal.dy), m_w(width), m_h(height) {
        if (m_kind != TransformKind::kShift)
            return;
        // How far each column and row goes back along the shift within the picture.
        m_backX.resize(static_cast<std::size_t>(width));
        for (std::int64_t x = 0; x < width; ++x)
            m_backX[static_cast<std::size_t>(x)] = m_dx > 0   ? x / m_dx
                                                   : m_dx < 0 ? (width - 1 - x) / -m_dx
                                                              : kFar;
    }

    // The rows' part of a shift's way back, once per row.
    std::int64_t BackY(std::int64_t y) const {
        return m_dy > 0 ? y / m_dy : m_dy < 0 ? (m_h - 1 - y) / -m_dy : kFar;
    }

    // K is the transform's kind, fixed for the whole picture: no choice per pixel.
    template <TransformKind K>
    Binding Of(std::int64_t x, std::int64_t y, std::int64_t backY) const {
        const std::int64_t mx = m_w - 1 - x, my = m_h - 1 - y;
        std::int64_t tx = 0, ty = 0, parity = x + y;
        switch (K) {
        case TransformKind::kFlipH:
            if (x == mx)
                return {};
            tx = mx, ty = y, parity = std::min(x, mx) + y;
            break;
        case TransformKind::kFlipV:
            if (y == my)
                return {};
            tx = x, ty = my, parity = x + std::min(y, my);
            break;
        case TransformKind::kTurn180:
            if (x == mx && y == my)
                return {};
            // Opposite pixels differ in parity by w + h: the first half's counts.
            tx = mx, ty = my, parity = y < my || (y == my && x < mx) ? x + y : mx + my;
            break;
        case TransformKind::kTurn90:
        case TransformKind::kTurn270: {
            if (x == mx && y == my)
                return {};
            if (K == TransformKind::kTurn90)
                tx = my, ty = x;
            else
                tx = y, ty = mx;
            // Even sides: a quarter turn changes x + y's parity, and the quadrant by one.
            const std::int64_t half = m_w / 2;
            const std::int64_t quadrant = y < half ? (x < half ? 0 : 1) : (x < half ? 3 : 2);
            parity = m_w % 2 == 0 ? x + y + quadrant : x + y;
            break;
        }
        case TransformKind::kShift: {
            const std::int64_t back = std::min(m_backX[static_cast<std::size_t>(x)], backY);
            tx = x + m_dx, ty = y + m_dy, parity = x + y + back * (m_dx + m_dy);
            break;
        }
        case TransformKind::kNone:
            return {};
        }
        if ((parity & 1) == 0)
            return {Binding::kFirst, x, y};
        if (tx < 0 || ty < 0 || tx >= m_w || ty >= m_h) // a chain's last pixel
            return {};
        return {Binding::kSecond, tx, ty};
    }

private:
    TransformKind m_kind; // kShift: m_backX is filled
    std::int64_t m_dx, m_dy, m_w, m_h;
    std::vector<std::int64_t> m_backX;
};

// A picture's pixels as packed rows of white bits (1 = white), from the
// top: a 1-bit picture's own rows, another depth's converted.
class WhiteRows {
public:
    explicit WhiteRows(const CBmpImage& image) : m_height(image.Height()) {
        const auto width = static_cast<std::size_t>(image.Width());
        m_stride = (width + 7) / 8;
        if (image.biBitCount == 1) {
            m_first = image.Row(image.Height() - 1);
            m_step = static_cast<std::ptrdiff_t>(image.Stride());
            return;
        }
        m_own.assign(m_stride * static_cast<std::size_t>(m_height), 0);
        std::vector<std::uint8_t> flags(width);
        for (int y = 0; y < m_height; ++y) {
            BlackFlags(image.Row(m_height - 1 - y), image.biBitCount, 0, width, flags.data());
            std::uint8_t* row = m_own.data() + static_cast<std::size_t>(y) * m_stride;
            for (std::size_t x = 0; x < width; ++x)
                if (flags[x] == 0)
                    row[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
        }
        m_first = m_own.data();
        m_step = -static_cast<std::ptrdiff_t>(m_stride);
    }
    const std::uint8_t* Row(std::int64_t y) const { return m_first - y * m_step; }
    std::size_t Bytes() const { return m_stride; }

private:
    int m_height;
    std::size_t m_stride = 0;
    const std::uint8_t* m_first = nullptr;
    std::ptrdiff_t m_step = 0; // from one row to the one above it
    std::vector<std::uint8_t> m_own;
};

bool WhiteBit(const std::uint8_t* row, std::int64_t x) {
    return ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0;
}

// Lays row y of B: its first secret's pixels are in place already (A XOR
// the first secret's black, byte by byte); the others are taken from
// bound, A XOR the second secret's black, where T takes them, or are fresh.
template <TransformKind K>
void LayRow(const Roles& roles, std::int64_t y, std::int64_t width,
            const std::vector<std::uint8_t>& bound, std::size_t boundStride, std::uint8_t* row,
            ChaChaStream& fresh) {
    const std::int64_t backY = roles.BackY(y);
    for (std::int64_t x = 0; x < width; ++x) {
        const Binding binding = roles.Of<K>(x, y, backY);
        if (binding.role == Binding::kFirst)
            continue;
        const bool white =
            binding.role == Binding::kSecond
                ? WhiteBit(bound.data() + static_cast<std::size_t>(binding.y) * boundStride,
                           binding.x)
                : fresh.Bit();
        const auto bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
        row[x >> 3] = static_cast<std::uint8_t>(white ? row[x >> 3] | bit : row[x >> 3] & ~bit);
    }
}

std::string SizeText(const CBmpImage& image) {
    return std::to_string(image.Width()) + " x " + std::to_string(image.Height());
}

} // namespace

Outcome CheckSecondSecret(const SecondSecretJob& job) {
    if (!job.first.HasPixels() || job.first.Width() == 0)
        return MakeFault(Failure::kSplitSecretEmpty, {job.firstName});
    if (!job.second.HasPixels() || job.second.Width() == 0)
        return MakeFault(Failure::kSplitSecretEmpty, {job.secondName});
    if (job.second.Width() != job.first.Width() || job.second.Height() != job.first.Height())
        return MakeFault(Failure::kSplitSecondSize, {job.secondName, SizeText(job.second),
                                                     job.firstName, SizeText(job.first)});
    const LayerTransform& reveal = job.reveal;
    const std::string token = TransformToken(reveal);
    if ((reveal.kind == TransformKind::kTurn90 || reveal.kind == TransformKind::kTurn270) &&
        job.first.Width() != job.first.Height())
        return MakeFault(Failure::kSplitSecondNotSquare,
                         {job.firstName, SizeText(job.first), token});
    if (reveal.kind == TransformKind::kNone ||
        (reveal.kind == TransformKind::kShift && reveal.dx == 0 && reveal.dy == 0))
        return MakeFault(Failure::kSplitSecondUnmoved, {token.empty() ? "none" : token});
    if (reveal.kind == TransformKind::kShift &&
        (std::max(reveal.dx, -reveal.dx) >= job.first.Width() ||
         std::max(reveal.dy, -reveal.dy) >= job.first.Height()))
        return MakeFault(Failure::kSplitSecondNoOverlap, {token, SizeText(job.first)});
    return {};
}

Result<ShareSet> MakeSecondSecretShares(const SecondSecretJob& job, const KeyedRandom& random,
                                        const Progress& progress) {
    if (Outcome checked = CheckSecondSecret(job); !checked)
        return std::move(checked).fault();
    const int width = job.first.Width(), height = job.first.Height();
    ShareSet shares;
    for (int i = 0; i < 2; ++i) {
        Result<CBmpImage> blank = CBmpImage::Blank(height, width);
        if (!blank)
            return std::move(blank).fault();
        shares.push_back(std::move(*blank));
    }
    CBmpImage& a = shares[0];
    CBmpImage& b = shares[1];
    const auto rows = static_cast<std::uint64_t>(height);
    const std::uint64_t blocks = (rows + kBlockRows - 1) / kBlockRows;
    const auto packed = static_cast<std::size_t>((width + 7) / 8);
    const auto lastMask =
        static_cast<std::uint8_t>(width % 8 == 0 ? 0xFFu : 0xFFu << (8 - width % 8));

    // A first, whole: B reads it anywhere.
    const bool drawn = ForEachRowBlock(
        rows, job.threads, {}, [&](std::uint64_t block, std::uint64_t first, std::uint64_t end) {
            ChaChaStream stream = random.Stream(block);
            for (std::uint64_t r = first; r < end; ++r) {
                std::uint8_t* row = a.Row(static_cast<int>(r));
                for (std::size_t i = 0; i < packed; i += 8) {
                    const std::uint64_t word = stream.Word();
                    for (std::size_t k = 0; k < 8 && i + k < packed; ++k)
                        row[i + k] = static_cast<std::uint8_t>(word >> (8 * k));
                }
                row[packed - 1] &= lastMask;
            }
            return !progress.StopAsked();
        });
    if (!drawn)
        return ShareSet();

    // A XOR the second secret's black, read where T takes B's pixels.
    const WhiteRows aRows(a), first(job.first), second(job.second);
    std::vector<std::uint8_t> bound(packed * static_cast<std::size_t>(height));
    for (std::int64_t y = 0; y < height; ++y)
        for (std::size_t i = 0; i < packed; ++i)
            bound[static_cast<std::size_t>(y) * packed + i] =
                static_cast<std::uint8_t>(~(aRows.Row(y)[i] ^ second.Row(y)[i]));
    const Roles roles(job.reveal, width, height);
    const bool laid = ForEachRowBlock(
        rows, job.threads, progress,
        [&](std::uint64_t block, std::uint64_t firstRow, std::uint64_t end) {
            ChaChaStream fresh = random.Stream(blocks + block);
            for (std::uint64_t r = firstRow; r < end; ++r) {
                const std::int64_t y = height - 1 - static_cast<std::int64_t>(r);
                std::uint8_t* row = b.Row(static_cast<int>(r));
                for (std::size_t i = 0; i < packed; ++i) // white XOR black: A XNOR white
                    row[i] = static_cast<std::uint8_t>(~(aRows.Row(y)[i] ^ first.Row(y)[i]));
                switch (job.reveal.kind) {
                case TransformKind::kFlipH:
                    LayRow<TransformKind::kFlipH>(roles, y, width, bound, packed, row, fresh);
                    break;
                case TransformKind::kFlipV:
                    LayRow<TransformKind::kFlipV>(roles, y, width, bound, packed, row, fresh);
                    break;
                case TransformKind::kTurn90:
                    LayRow<TransformKind::kTurn90>(roles, y, width, bound, packed, row, fresh);
                    break;
                case TransformKind::kTurn180:
                    LayRow<TransformKind::kTurn180>(roles, y, width, bound, packed, row, fresh);
                    break;
                case TransformKind::kTurn270:
                    LayRow<TransformKind::kTurn270>(roles, y, width, bound, packed, row, fresh);
                    break;
                case TransformKind::kShift:
                    LayRow<TransformKind::kShift>(roles, y, width, bound, packed, row, fresh);
                    break;
                case TransformKind::kNone: // refused by CheckSecondSecret
                    break;
                }
                row[packed - 1] &= lastMask;
            }
            return true;
        });
    if (!laid)
        return ShareSet();
    return shares;
}

} // namespace lumisplit
