// The stacking lab's drawing and figures on a large set: nine 4096 x 4096
// shares. A frame is drawn at screen resolution into one screen-sized buffer.

#include "imaging/BmpImage.h"
#include "shares/LabFigures.h"
#include "shares/StackView.h"

#include <benchmark/benchmark.h>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace lumisplit;

constexpr int kSide = 4096;
constexpr int kShares = 9;
constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;

// Random 1-bit shares, about half of their pixels black.
const std::vector<CBmpImage>& Shares() {
    static const std::vector<CBmpImage> shares = [] {
        std::vector<CBmpImage> made;
        std::mt19937_64 bits(7);
        for (int i = 0; i < kShares; ++i) {
            CBmpImage share(kSide, kSide);
            for (int r = 0; r < kSide; ++r) {
                std::uint8_t* row = share.Row(r);
                for (std::size_t b = 0; b < share.Stride(); ++b)
                    row[b] = static_cast<std::uint8_t>(bits());
            }
            made.push_back(std::move(share));
        }
        return made;
    }();
    return shares;
}

std::vector<PlacedLayer> Stack() {
    std::vector<PlacedLayer> placed;
    int shift = 0;
    for (const CBmpImage& share : Shares())
        placed.push_back({&share, shift, -shift++}); // each slid a little, as in the lab
    return placed;
}

// Fit: the whole 4096 x 4096 picture in the screen's height.
void BM_DrawFitFrame(benchmark::State& state) {
    const std::vector<PlacedLayer> placed = Stack();
    const double scale = static_cast<double>(kScreenHeight) / kSide;
    const ViewWindow view{.left = 0,
                          .top = 0,
                          .scale = scale,
                          .width = static_cast<int>(kSide * scale),
                          .height = kScreenHeight};
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    for (auto _ : state) {
        RenderStackView(placed, view, 200, screen.data(), kScreenWidth);
        benchmark::DoNotOptimize(screen.data());
    }
    state.counters["screen_pixels"] = static_cast<double>(view.width) * view.height;
}
BENCHMARK(BM_DrawFitFrame)->Unit(benchmark::kMillisecond);

// 1:1, a whole screen of the picture's middle.
void BM_DrawActualSizeFrame(benchmark::State& state) {
    const std::vector<PlacedLayer> placed = Stack();
    const ViewWindow view{
        .left = 1000, .top = 1000, .scale = 1, .width = kScreenWidth, .height = kScreenHeight};
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
    for (auto _ : state) {
        RenderStackView(placed, view, 200, screen.data(), kScreenWidth);
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_DrawActualSizeFrame)->Unit(benchmark::kMillisecond);

// The figures after a slide: every pixel of the frame, all nine shares.
void BM_MeasureDarkness(benchmark::State& state) {
    const std::vector<PlacedLayer> placed = Stack();
    const CBmpImage& secret = Shares().front();
    for (auto _ : state)
        benchmark::DoNotOptimize(MeasureDarkness(placed, kSide, kSide, secret));
}
BENCHMARK(BM_MeasureDarkness)->Unit(benchmark::kMillisecond);

} // namespace
