#pragma once
// Helpers for the share tests: pictures built in memory, basis pairs, and the
// literal per-pixel implementation of every method, whose shares the fast
// methods must match in distribution.

#include "basis/Matrix.h"
#include "imaging/BmpImage.h"
#include "random/RandomSource.h"
#include "shares/Shares.h"

#include <array>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace lumisplit::test {

// A picture of the given depth (1, 2, 4, 8 or 24) read from BMP bytes built in
// memory; black(row, column) decides each pixel. Non-black pixels get a
// non-zero value that varies with the position, so every value counts.
CBmpImage MakePicture(int width, int height, int depth,
                      const std::function<bool(int row, int column)>& black);
// Each pixel black with probability 1/2, from the seed.
CBmpImage RandomPicture(int width, int height, int depth, std::uint64_t seed);

// n covers of width x height at 1 bit, each pixel black with probability 1/2:
// cover p from seed firstSeed + p.
std::vector<CBmpImage> RandomCovers(int n, int width, int height, std::uint64_t firstSeed);

// A matrix from rows of 0/1, e.g. {{0, 1}, {1, 0}}.
CMatrix MatrixOf(const std::vector<std::vector<int>>& rows);

using Pair = BasisPair;

// "capa1.bmp" ... for the shares of a set, as a split names them in BMP.
inline std::vector<std::string> ShareNames(const ShareSet& shares) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < shares.size(); ++i)
        names.push_back(ShareName(static_cast<int>(i)));
    return names;
}

// MakeShares for a method given by its number, as the tables of cases count
// through them, on every core.
inline Result<ShareSet> Split(int method, const CBmpImage& secret, Pair& pair,
                              const KeyedRandom& random,
                              const std::vector<CBmpImage>& covers = kNoCovers,
                              unsigned threads = 0) {
    return MakeShares({.method = static_cast<Method>(method),
                       .secret = secret,
                       .basis = pair,
                       .covers = covers,
                       .threads = threads},
                      random);
}
Pair Pair22();      // Basis22S0 / Basis22S1
Pair PairNN(int n); // the (n,n) scheme: even / odd weight columns
Pair Pair2N(int n); // the (2,n) scheme
Pair PairKN22();    // the (k,n) scheme for k = n = 2 (m = 4)

// The literal methods: GetPixelBW / SetPixelBW per pixel, CMatrix operations,
// the loops exactly as described. covers only for methods 5 and 6. No checks.
ShareSet LiteralShares(int method, const CBmpImage& secret, CMatrix& S0, CMatrix& S1,
                       RandomSource& random, const std::vector<CBmpImage>& covers = {});
int LiteralSmallestSquareMultiplier(int m);

// Whether share pixel (row, column) is black, read from the packed row.
inline bool ShareBlack(const CBmpImage& share, int row, int column) {
    return ((share.Row(row)[column >> 3] >> (7 - (column & 7))) & 1) == 0;
}

// P(X >= chi2) for a chi-square variable with df degrees of freedom.
double ChiSquareTail(double chi2, double df);

// The chi-square test of independence of a 2 x K table (counts[k][0] and
// counts[k][1]): the p-value that both rows come from one distribution.
// Categories expected to hold fewer than 5 are pooled into one.
double SameDistributionPValue(const std::vector<std::array<std::uint64_t, 2>>& counts);

// What the shares of a split show, block by block (a side x side block of
// every share per `sampling` x `sampling` block of the secret, read at its
// first pixel): per forbidden group (subset code), how often each look of
// its shares came over white (0) and black (1) secret pixels, with the
// covers' colours, when given, as part of the look; per qualified group, the
// count, sum and sum of squares of its stack's black subpixels over white
// and over black.
struct SplitLooks {
    std::map<unsigned, std::map<std::string, std::array<std::uint64_t, 2>>> forbidden;
    std::map<unsigned, std::array<std::array<double, 3>, 2>> stacks;
};
struct LookShape {
    int blocksWide, blocksHigh, sampling, side;
};
SplitLooks LooksOf(const ShareSet& shares, const CBmpImage& secret, const LookShape& shape,
                   const std::function<bool(unsigned group)>& qualified,
                   const std::vector<CBmpImage>& covers = {});

// Every forbidden group looks alike over white and black (p above 1e-6).
void ExpectNothingSeen(const SplitLooks& looks);

// The mean black subpixels a qualified group's stack shows over black less
// over white, and the standard error of that difference.
struct StackGap {
    double gap, error, white, black;
};
StackGap GapOf(const std::array<std::array<double, 3>, 2>& stack);

// The parameters (method, index) of a TEST_P run for every method and every
// entry of table, and their test names, "method<method>_<entry name>".
template <class Table> auto EveryMethodWith(const Table& table) {
    return ::testing::Combine(::testing::Range(0, 7),
                              ::testing::Range(0, static_cast<int>(std::size(table))));
}
template <class Table> auto MethodAndEntryName(const Table& table) {
    return [&table](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
        return "method" + std::to_string(std::get<0>(info.param)) + "_" +
               table[std::get<1>(info.param)].name;
    };
}

// True when both sets hold the same number of shares with the same names,
// sizes and pixel bytes (padding included).
::testing::AssertionResult SameShares(const ShareSet& a, const ShareSet& b);

} // namespace lumisplit::test
