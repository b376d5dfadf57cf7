// Exact vertices recovered from the rational simplex's tight rows: values
// whose denominators no double tells apart come out exact, and programs that
// the recovery cannot vouch for give nothing rather than a near value.

#include "basis/ExactVertex.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace lumisplit {
namespace {

using Compare = LinearProgram::Compare;
using Kind = LinearProgram::Kind;

struct VertexCase {
    std::string name;
    LinearProgram lp;
    bool maximize;
    // The exact optimum's values, as "p/q"; empty: no exact answer.
    std::vector<std::string> expected;
};

void PrintTo(const VertexCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<VertexCase> Cases() {
    std::vector<VertexCase> cases;
    {
        // Two large primes: the vertex's denominator is about 10^12.
        LinearProgram lp;
        const int x = lp.AddVariable(1.0, Kind::kContinuous);
        const int y = lp.AddVariable(1.0, Kind::kContinuous);
        lp.AddRow({{x, 1000003.0}, {y, 1.0}}, Compare::kAtMost, 1.0);
        lp.AddRow({{x, 1.0}, {y, 999983.0}}, Compare::kAtMost, 1.0);
        // det = 1000003 * 999983 - 1
        cases.push_back(
            {"LargeDenominators", lp, true, {"499991/499992999974", "500001/499992999974"}});
    }
    {
        // A degenerate vertex: the third row is tight too, and y stays zero.
        LinearProgram lp;
        const int x = lp.AddVariable(7.0, Kind::kContinuous);
        const int y = lp.AddVariable(1.0, Kind::kContinuous);
        lp.AddRow({{x, 7.0}}, Compare::kAtMost, 5.0);
        lp.AddRow({{x, 7.0}, {y, 1.0}}, Compare::kAtMost, 5.0);
        lp.AddRow({{x, 14.0}, {y, 3.0}}, Compare::kAtMost, 10.0);
        cases.push_back({"Degenerate", lp, true, {"5/7", "0"}});
    }
    {
        // A free variable at a negative value.
        LinearProgram lp;
        const int d = lp.AddVariable(1.0, Kind::kContinuous, /*free=*/true);
        lp.AddRow({{d, 3.0}}, Compare::kAtLeast, -5.0);
        cases.push_back({"NegativeFree", lp, false, {"-5/3"}});
    }
    {
        // A coefficient that is no whole number: not vouched for.
        LinearProgram lp;
        const int x = lp.AddVariable(1.0, Kind::kContinuous);
        lp.AddRow({{x, 0.5}}, Compare::kAtMost, 1.0);
        cases.push_back({"FractionalCoefficient", lp, true, {}});
    }
    return cases;
}

class ExactVertexTest : public testing::TestWithParam<VertexCase> {};

TEST_P(ExactVertexTest, GivesTheOptimumExactlyOrNothing) {
    const VertexCase& c = GetParam();
    const std::optional<LinearProgram::Vertex> vertex = c.lp.SolveVertex(c.maximize, {1000, 0});
    ASSERT_TRUE(vertex);
    const std::optional<std::vector<mpq_class>> exact = ExactVertex(c.lp, *vertex);
    if (c.expected.empty()) {
        EXPECT_FALSE(exact);
        return;
    }
    ASSERT_TRUE(exact);
    ASSERT_EQ(exact->size(), c.expected.size());
    for (std::size_t j = 0; j < c.expected.size(); ++j)
        EXPECT_EQ((*exact)[j], mpq_class(c.expected[j])) << "variable " << j;
}

TEST(ExactVertexTest, RefusesAVertexThatDoesNotMatchItsProgram) {
    LinearProgram lp;
    const int x = lp.AddVariable(1.0, Kind::kContinuous);
    lp.AddRow({{x, 2.0}}, Compare::kAtMost, 3.0);
    const std::optional<LinearProgram::Vertex> vertex = lp.SolveVertex(true, {1000, 0});
    ASSERT_TRUE(vertex);
    EXPECT_EQ(ExactVertex(lp, *vertex), (std::vector<mpq_class>{mpq_class(3, 2)}));
    // The wrong number of values or rows, no tight row, or a sign the exact
    // solution does not share.
    const LinearProgram::Vertex broken[] = {
        {{1.5, 0.0}, vertex->tight},
        {vertex->values, {}},
        {vertex->values, {false}},
        {{-1.5}, vertex->tight},
    };
    for (const LinearProgram::Vertex& v : broken)
        EXPECT_FALSE(ExactVertex(lp, v));
}

INSTANTIATE_TEST_SUITE_P(Programs, ExactVertexTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<VertexCase>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace lumisplit
