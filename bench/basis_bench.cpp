// Building basis pairs: the fast constructions for small and large (k,n),
// the literal construction for comparison, the check of all groups, and the
// pairs as counts of their column patterns (no matrix at all).
// Peak memory: run one case at a time under /usr/bin/time -v, e.g.
//   /usr/bin/time -v bench_basis --benchmark_filter='BuildKN/5/9$'
//   /usr/bin/time -v bench_basis --benchmark_filter='CountKN/9/9$'

#include "Literal.h"
#include "basis/BasisPair.h"
#include "basis/Elementary.h"
#include "basis/PatternCounts.h"
#include "basis/Verify.h"

#include <benchmark/benchmark.h>
#include <bit>

namespace {

using namespace lumisplit;

// Arguments: k, n. Refused parameters measure the refusal.
SchemeRequest KNRequest(int n, int k) {
    SchemeRequest request;
    request.scheme = kSchemeKN;
    request.n = n;
    request.k = k;
    return request;
}

void BuildKN(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    int m = -1;
    for (auto _ : state) {
        const Result<BasisPair> pair = BuildBasisPair(KNRequest(n, k));
        m = pair ? pair->S0.GetCols() : -1;
        benchmark::DoNotOptimize(m);
    }
    state.counters["m"] = m; // -1: refused
}
BENCHMARK(BuildKN)->Args({4, 6})->Args({5, 9})->Args({4, 9})->Args({7, 7})->Args({8, 9})->Unit(
    benchmark::kMillisecond);
// The largest pairs within the budget: 1.7 and 1.8 GB.
BENCHMARK(BuildKN)->Args({9, 9})->Args({6, 9})->Unit(benchmark::kMillisecond)->Iterations(1);

// The classic (k,n) pair as pattern counts with its contrast: what the
// methods that draw one column per pixel need. m is the pair's column count.
void CountKN(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    std::uint64_t m = 0;
    for (auto _ : state) {
        const Result<BuiltCounts> counts = BuildPatternCounts(KNRequest(n, k));
        m = counts ? counts->counts.m : 0;
        benchmark::DoNotOptimize(m);
    }
    state.counters["m"] = static_cast<double>(m);
}
BENCHMARK(CountKN)->Args({9, 9})->Args({6, 9})->Args({5, 9})->Args({8, 9})->Unit(
    benchmark::kMicrosecond);

// The construction exactly as first described: N! decodings, one HasCol scan
// per decoding, columns appended one by one, the removal pair by pair.
void LiteralKN(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    int m = 0;
    for (auto _ : state) {
        const int N = (n + k - 1) / k * k;
        const CMatrix D = literal::DistributionMatrix(N, k);
        CMatrix s0 = literal::BasisKN(D, BasisNNS0(k), n);
        CMatrix s1 = literal::BasisKN(D, BasisNNS1(k), n);
        literal::RemoveCommonCols(s1, s0);
        m = s0.GetCols();
        benchmark::DoNotOptimize(m);
    }
    state.counters["m"] = m;
}
BENCHMARK(LiteralKN)->Args({4, 6})->Unit(benchmark::kMillisecond)->Iterations(1);

// basis --verify: every group of participants against the built pair.
void VerifyKN(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    const Result<BasisPair> pair = BuildBasisPair(KNRequest(n, k));
    for (auto _ : state) {
        const PairVerdict verdict =
            VerifyBasisPair(*pair, [k](std::uint32_t group) { return std::popcount(group) >= k; });
        benchmark::DoNotOptimize(verdict.passed);
    }
}
BENCHMARK(VerifyKN)->Args({4, 9})->Args({5, 9})->Unit(benchmark::kMillisecond);

} // namespace
