// Converting a 4096 x 4096 grey picture to black and white, in megapixels per
// second (Mpx/s), single-threaded. The masks are made before timing starts.

#include "halftone/Halftone.h"
#include "halftone/Masks.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

using namespace lumisplit;

constexpr int kSide = 4096;

// A photo's worth of tones: smooth shading with fine detail over it.
const GreyImage& Picture() {
    // Built once, on the first call from any benchmark, so the 4096 x 4096 bytes are generated
    // outside every timed loop.
    static const GreyImage picture = [] {
        GreyImage p{kSide, kSide, std::vector<std::uint8_t>(std::size_t{kSide} * kSide)};
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // Shade stays within 0.15 to 0.85 and detail within plus or minus 0.1, so the sum
                // lies in 0.05 to 0.95; at x = 0, y = 0 it is 0.5, stored as lround(127.5) = 128.
                const double shade = 0.5 + 0.35 * std::sin(x / 300.0) * std::cos(y / 410.0);
                const double detail = 0.1 * std::sin(x * 0.7 + y * 1.3);
                p.Row(y)[x] = static_cast<std::uint8_t>(
                    std::lround(255 * std::clamp(shade + detail, 0.0, 1.0)));
            }
        return p;
    }();
    return picture;
}

void Convert(benchmark::State& state, BwMethod method) {
    const GreyImage& picture = Picture();
    // Called before the loop so the blue-noise mask is made outside the timed part.
    BlueNoiseMask();
    for (auto _ : state) {
        Result<BwResult> result = ConvertToBw(picture, {.method = method});
        // Keeping the output pointer alive stops the compiler from dropping the conversion as
        // unused.
        benchmark::DoNotOptimize(result->image.black.data());
    }
    // An iteration-invariant rate multiplies the 16.78 Mpx per conversion by the iteration count
    // and divides by time: 20 ms per conversion reads as about 839 Mpx/s.
    state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(kSide) * kSide / 1e6,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

void BM_FloydSteinberg(benchmark::State& state) {
    Convert(state, BwMethod::kFloydSteinberg);
}
void BM_Jarvis(benchmark::State& state) {
    Convert(state, BwMethod::kJarvis);
}
void BM_Ordered(benchmark::State& state) {
    Convert(state, BwMethod::kOrdered);
}
void BM_BlueNoise(benchmark::State& state) {
    Convert(state, BwMethod::kBlueNoise);
}
void BM_Otsu(benchmark::State& state) {
    Convert(state, BwMethod::kOtsu);
}
void BM_ResizeToHalf(benchmark::State& state) {
    const GreyImage& picture = Picture();
    for (auto _ : state) {
        // Halving the width also resizes, yet the rate below still counts the input's full 4096 x
        // 4096 pixels.
        Result<BwResult> result =
            ConvertToBw(picture, {.method = BwMethod::kOtsu, .width = kSide / 2});
        benchmark::DoNotOptimize(result->image.black.data());
    }
    state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(kSide) * kSide / 1e6,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(BM_FloydSteinberg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Jarvis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ordered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlueNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Otsu)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeToHalf)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
