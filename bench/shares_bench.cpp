// Share construction and stacking on a 4096 x 4096 secret, in megapixels of
// secret per second (Mpx/s). The splits run on 1 thread and on every core
// (the last argument, 0), timed by the clock on the wall, Mpx/s included (the
// helper threads' time is not the caller's); the basis is built once,
// outside the timing, as the split commands build it (pattern counts for the
// column methods).

#include "random/RandomSource.h"
#include "shares/Shares.h"
#include "shares/SplitBasis.h"
#include "shares/Stack.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

using namespace lumisplit;

constexpr int kSide = 4096;

// Half black, half white at random: the column draws do not favour either.
CBmpImage RandomSecret() {
    CBmpImage secret(kSide, kSide);
    SeededRandom random(7);
    for (int r = 0; r < kSide; ++r) {
        std::uint8_t* row = secret.Row(r);
        for (std::size_t i = 0; i < secret.Stride(); i += 8) {
            const std::uint64_t word = random.Below(1u << 31) |
                                       (std::uint64_t{random.Below(1u << 31)} << 31) |
                                       (std::uint64_t{random.Below(4)} << 62);
            std::memcpy(row + i, &word, std::min<std::size_t>(8, secret.Stride() - i));
        }
    }
    return secret;
}

const CBmpImage& Secret() {
    static const CBmpImage secret = RandomSecret();
    return secret;
}

void SetRate(benchmark::State& state, double pixels) {
    state.counters["Mpx/s"] =
        benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void Split(benchmark::State& state, Method method, Scheme scheme, int n, int k,
           Construction construction = Construction::kClassic) {
    SchemeRequest request;
    request.scheme = scheme;
    request.n = n;
    request.k = k;
    request.method = method;
    request.construction = construction;
    std::optional<SplitBasis> basis;
    if (auto built = BuildSplitBasis(request, Secret()))
        basis = std::move(*built);
    if (!basis) {
        state.SkipWithError("no basis");
        return;
    }
    std::vector<CBmpImage> covers;
    if (UsesCovers(method))
        for (int p = 0; p < n; ++p)
            covers.push_back(RandomSecret());
    const SystemRandom random;
    for (auto _ : state) {
        auto shares = MakeShares({.method = method,
                                  .secret = Secret(),
                                  .basis = basis->Columns(),
                                  .covers = covers,
                                  .threads = static_cast<unsigned>(state.range(0))},
                                 random);
        if (!shares) {
            state.SkipWithError("the split was refused");
            return;
        }
        benchmark::DoNotOptimize(shares);
    }
    state.counters["m"] = static_cast<double>(basis->Subpixels());
    SetRate(state, double{kSide} * kSide);
}

void BM_Stack(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::vector<CBmpImage> layers;
    std::vector<const CBmpImage*> pointers;
    for (int i = 0; i < count; ++i)
        layers.push_back(RandomSecret());
    std::vector<std::string> names;
    for (const CBmpImage& layer : layers) {
        pointers.push_back(&layer);
        names.push_back(ShareName(static_cast<int>(names.size())));
    }
    for (auto _ : state) {
        auto result = StackLayers(pointers, names);
        if (!result) {
            state.SkipWithError("the layers were refused");
            return;
        }
        benchmark::DoNotOptimize(result);
    }
    SetRate(state, double{kSide} * kSide);
}

BENCHMARK_CAPTURE(Split, RandomColumn22, kRandomBasisColumn, kScheme22, 2, 2)
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Split, RandomColumnKN35, kRandomBasisColumn, kSchemeKN, 5, 3)
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Split, RandomColumnKN99, kRandomBasisColumn, kSchemeKN, 9, 9)
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// 64 shares drawn by weight, m of two 64-bit digits.
BENCHMARK_CAPTURE(Split, RandomColumnKN2064, kRandomBasisColumn, kSchemeKN, 64, 20,
                  Construction::kOptimal)
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Split, Square22, kSquareSubpixelExpansion, kScheme22, 2, 2)
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Split, ExtendedSize22, kExtendedPreserveSize, kScheme22, 2, 2)
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Stack)->Arg(2)->Arg(9)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
