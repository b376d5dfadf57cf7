// Aligning two found shares: the search over every offset (module found,
// signals made, correlated by FFTs, refined) on square (2,2) pairs whose
// second share lies a third of the way off, as plain and as searched over
// flips and quarter turns.

#include "align/Align.h"
#include "align/BitGrid.h"

#include <benchmark/benchmark.h>
#include <map>
#include <random>
#include <utility>

namespace {

using namespace lumisplit;
using namespace lumisplit::align;

// share 1 = r XOR secret, share 2 = r, found shifted by a third of its side
// with random points where it does not reach; the secret a black square.
std::pair<CBmpImage, CBmpImage> Pair(int side) {
    std::mt19937_64 bits(side);
    BitGrid r(side, side), first(side, side), second(side, side);
    for (int y = 0; y < side; ++y)
        for (std::size_t w = 0; w < r.WordsPerRow(); ++w)
            r.Row(y)[w] = bits();
    const int shift = side / 3;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool secret = x > side / 4 && x < side / 2 && y > side / 4 && y < side / 2;
            if (r.Black(x, y) != secret)
                first.SetBlack(x, y);
            const int sx = x + shift, sy = y - shift;
            const bool inside = sx < side && sy >= 0;
            if (inside ? r.Black(sx, sy) : (bits() & 1) != 0)
                second.SetBlack(x, y);
        }
    return {std::move(*PictureOf(first)), std::move(*PictureOf(second))};
}

const std::pair<CBmpImage, CBmpImage>& Cached(int side) {
    static std::map<int, std::pair<CBmpImage, CBmpImage>> made;
    auto at = made.find(side);
    if (at == made.end())
        at = made.emplace(side, Pair(side)).first;
    return at->second;
}

void BM_Align(benchmark::State& state) {
    const auto& [a, b] = Cached(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        Result<Alignment> at = FindAlignment(a, b, "a", "b", {});
        if (!at || !at->found)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK(BM_Align)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

void BM_AlignSearchingTurns(benchmark::State& state) {
    const auto& [a, b] = Cached(static_cast<int>(state.range(0)));
    const AlignRequest all{{Orientation::kAsIs, Orientation::kTurn90, Orientation::kTurn180,
                            Orientation::kTurn270, Orientation::kFlip, Orientation::kFlipTurn90,
                            Orientation::kFlipTurn180, Orientation::kFlipTurn270}};
    for (auto _ : state) {
        Result<Alignment> at = FindAlignment(a, b, "a", "b", all);
        if (!at || !at->found)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(at);
    }
}
BENCHMARK(BM_AlignSearchingTurns)->Arg(1024)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
