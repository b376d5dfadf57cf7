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
// An orbit's role is the parity of x + y of its first pixel (top to bottom,
// left to right; a chain's start): a checkerboard, so that each secret has
// about half the pixels, spread evenly, in its stack. Served pixels show their
// secret at contrast 1/2 and the others are black 3/4 of the time in either
// stack, so each secret shows at about 1/4, and neither stack's darkness
// depends on the other secret.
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
#include <bit>

namespace lumisplit {

namespace {

enum class Role { kFirst, kSecond, kFresh };

int RoleOfStart(PixelAt start) {
    return static_cast<int>((start.x + start.y) & 1);
}

bool Before(PixelAt a, PixelAt b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

// The role of B's pixel p and, for the second, where it lands.
struct Binding {
    Role role = Role::kFresh;
    PixelAt target; // the A pixel it is XORed with
};

class Roles {
public:
    Roles(const LayerTransform& reveal, LayerSize size) : m_reveal(reveal), m_size(size) {}

    Binding Of(PixelAt p) const {
        const std::optional<PixelAt> landed = Place(m_reveal, m_size, p);
        if (landed == p)
            return {};
        const bool first = RoleOfStart(OrbitStart(p)) == 0;
        if (first)
            return {Role::kFirst, p};
        if (!landed) // a chain's last pixel
            return {};
        return {Role::kSecond, *landed};
    }

private:
    // A chain's start, going back along the shift as far as the picture goes;
    // a cycle's first pixel.
    PixelAt OrbitStart(PixelAt p) const {
        if (m_reveal.kind == TransformKind::kShift) {
            std::int64_t back = m_size.width + m_size.height;
            if (m_reveal.dx > 0)
                back = std::min(back, p.x / m_reveal.dx);
            if (m_reveal.dx < 0)
                back = std::min(back, (m_size.width - 1 - p.x) / -m_reveal.dx);
            if (m_reveal.dy > 0)
                back = std::min(back, p.y / m_reveal.dy);
            if (m_reveal.dy < 0)
                back = std::min(back, (m_size.height - 1 - p.y) / -m_reveal.dy);
            return {p.x - back * m_reveal.dx, p.y - back * m_reveal.dy};
        }
        PixelAt start = p;
        for (PixelAt q = *Place(m_reveal, m_size, p); q != p; q = *Place(m_reveal, m_size, q))
            if (Before(q, start))
                start = q;
        return start;
    }

    LayerTransform m_reveal;
    LayerSize m_size;
};

bool BlackIn(const CBmpImage& image, PixelAt p) {
    const std::uint8_t* row = image.Row(static_cast<int>(image.Height() - 1 - p.y));
    return BlackAt(row, image.biBitCount, static_cast<std::size_t>(p.x));
}

bool WhiteBit(const CBmpImage& share, PixelAt p) {
    const std::uint8_t* row = share.Row(static_cast<int>(share.Height() - 1 - p.y));
    return ((row[p.x >> 3] >> (7 - (p.x & 7))) & 1) != 0;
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

    const Roles roles(job.reveal, {width, height});
    const bool laid = ForEachRowBlock(
        rows, job.threads, progress,
        [&](std::uint64_t block, std::uint64_t first, std::uint64_t end) {
            ChaChaStream fresh = random.Stream(blocks + block);
            for (std::uint64_t r = first; r < end; ++r) {
                const PixelAt rowStart{0, height - 1 - static_cast<std::int64_t>(r)};
                std::uint8_t* row = b.Row(static_cast<int>(r));
                std::fill_n(row, packed, std::uint8_t{0});
                for (std::int64_t x = 0; x < width; ++x) {
                    const PixelAt p{x, rowStart.y};
                    const Binding binding = roles.Of(p);
                    bool white = false;
                    switch (binding.role) {
                    case Role::kFirst:
                        white = WhiteBit(a, p) != BlackIn(job.first, p);
                        break;
                    case Role::kSecond:
                        white = WhiteBit(a, binding.target) != BlackIn(job.second, binding.target);
                        break;
                    case Role::kFresh:
                        white = fresh.Bit();
                        break;
                    }
                    if (white)
                        row[x >> 3] |= static_cast<std::uint8_t>(0x80u >> (x & 7));
                }
            }
            return true;
        });
    if (!laid)
        return ShareSet();
    return shares;
}

} // namespace lumisplit
