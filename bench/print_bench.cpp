// Printing a share set of 3 to PDF: a 400 x 400 set at 0.4 mm modules and a
// 2000 x 2000 set at 2-dot modules, both on A4 at 600 dpi. Reports the time
// per run, the PDF's size and how many rectangles the merged runs drew
// against one per black module.

#include "basis/BasisPair.h"
#include "print/ModuleRuns.h"
#include "print/PageLayout.h"
#include "print/Render.h"
#include "random/RandomSource.h"
#include "shares/Shares.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace lumisplit;

// Every pixel black or white at random, split as a (3,3) set by random basis columns.
ShareSet MakeSet(int side) {
    CBmpImage secret(side, side);
    SeededRandom random(11);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            secret.SetPixelBW(r, c, random.Bit() ? 1 : 0);
    SchemeRequest request;
    request.scheme = kSchemeNN;
    request.n = request.k = 3;
    auto pair = BuildBasisPair(request);
    return *MakeShares({.method = kRandomBasisColumn, .secret = secret, .basis = *pair}, random);
}

void PrintPdf(benchmark::State& state, int side, const char* module) {
    const ShareSet shares = MakeSet(side);
    print::PrintOptions options;
    options.module = *print::ParseLength(module);
    const auto plan = print::PlanSheets(side, side, options, "bench");
    if (!plan) {
        state.SkipWithError("the set does not fit");
        return;
    }
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("lumisplit-bench-" + std::to_string(getpid()) + ".pdf"))
                                 .string();
    for (auto _ : state) {
        const Outcome written =
            print::WritePages(path, print::PrintFormat::kPdf, 3, true, [&](int index) {
                return print::SharePage(*plan, shares[index],
                                        {index + 1, 3, "(3,3)", "BENC-H000", "", ""});
            });
        if (!written) {
            state.SkipWithError("the PDF could not be written");
            return;
        }
    }
    std::size_t rectangles = 0, black = 0;
    for (const CBmpImage& share : shares) {
        rectangles += print::MergeBlackModules(share).size();
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                black += share.GetPixelBW(r, c) == 'w' ? 0 : 1;
    }
    state.counters["PDF_MiB"] =
        static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    state.counters["rects"] = static_cast<double>(rectangles);
    state.counters["black_modules"] = static_cast<double>(black);
    std::filesystem::remove(path);
}

void BM_Print400(benchmark::State& state) {
    PrintPdf(state, 400, "0.4mm");
}
void BM_Print2000(benchmark::State& state) {
    PrintPdf(state, 2000, "2dots");
}

BENCHMARK(BM_Print400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Print2000)->Unit(benchmark::kMillisecond);

} // namespace
