/*
 * Checks that SchemeStructure turns each kind of scheme request into the right access structure,
 * and that it refuses bad parameters with the expected Failure code. The first table gives, for
 * each request, the expected participant count, name, threshold and every qualified group as a
 * bitmask. The test expands the structure's 2^n-entry qualified table into such a list, compares
 * the two, and then checks that AcceptedStructure agrees on the name and the table. A second table
 * pairs malformed requests with the Failure each must produce.
 */
#include "basis/AccessStructure.h"

#include "MatrixText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace lumisplit {
namespace {

using test::FromRows;

// Fills only the fields the tables vary; the sets default to an empty matrix, which the
// non-general schemes do not read.
SchemeRequest Request(Scheme scheme, int n, int k, CMatrix sets = {}) {
    SchemeRequest request;
    request.scheme = scheme;
    request.n = n;
    request.k = k;
    request.qualifiedSets = std::move(sets);
    return request;
}

struct StructureCase {
    const char* name;
    SchemeRequest request;
    int n;
    std::string text;
    std::optional<int> threshold;
    std::vector<std::uint32_t> qualified; // every qualified group, ascending
};

// gtest calls this to name a failing parameter, so a failure shows the case name instead of a dump
// of the request bytes.
void PrintTo(const StructureCase& c, std::ostream* os) {
    *os << c.name;
}

class AccessStructureTest : public testing::TestWithParam<StructureCase> {};

TEST_P(AccessStructureTest, NamesTheSchemeAndQualifiesExactlyItsGroups) {
    const StructureCase& c = GetParam();
    const Result<AccessStructure> s = SchemeStructure(c.request);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->n, c.n);
    EXPECT_EQ(s->name, c.text);
    EXPECT_EQ(s->threshold, c.threshold);
    // The qualified table has one entry per subset of participants, indexed by the subset's
    // bitmask, so n = 3 needs 8 entries.
    ASSERT_EQ(s->qualified.size(), std::size_t{1} << c.n);
    std::vector<std::uint32_t> qualified;
    // Collects the indices of the true entries in ascending order, the same order as the expected
    // list.
    for (std::uint32_t g = 0; g < s->qualified.size(); ++g)
        if (s->qualified[g])
            qualified.push_back(g);
    EXPECT_EQ(qualified, c.qualified);
    // AcceptedStructure returns the structure directly rather than a Result, so it is compared
    // field by field with the checked result.
    const AccessStructure accepted = AcceptedStructure(c.request);
    EXPECT_EQ(accepted.name, s->name);
    EXPECT_EQ(accepted.qualified, s->qualified);
}

// Column j of a qualified-set row is bit j of a group, so in Chain "110" is 0b011 and "011" is
// 0b110. The closure also qualifies 0b111 as a superset of both, which gives three groups.
INSTANTIATE_TEST_SUITE_P(
    Schemes, AccessStructureTest,
    testing::Values(
        // (2,2) has two participants whatever n and k say; (2,n) and (n,n) ignore k.
        StructureCase{"TwoTwo", Request(kScheme22, 7, 5), 2, "(2,2)", 2, {0b11}},
        StructureCase{
            "TwoOfThree", Request(kScheme2N, 3, 9), 3, "(2,3)", 2, {0b011, 0b101, 0b110, 0b111}},
        StructureCase{"ThreeOfThree", Request(kSchemeNN, 3, 2), 3, "(3,3)", 3, {0b111}},
        StructureCase{"ThreeOfFour",
                      Request(kSchemeKN, 4, 3),
                      4,
                      "(3,4)",
                      3,
                      {0b0111, 0b1011, 0b1101, 0b1110, 0b1111}},
        StructureCase{"Chain",
                      Request(kSchemeGeneral, 3, 0, FromRows({"110", "011"})),
                      3,
                      "the general access structure {1,2};{2,3}",
                      std::nullopt,
                      {0b011, 0b110, 0b111}}),
    [](const testing::TestParamInfo<StructureCase>& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    SchemeRequest request;
    Failure code;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class StructureRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(StructureRefusalTest, RefusesWithItsCode) {
    const RefusalCase& c = GetParam();
    EXPECT_EQ(SchemeStructure(c.request).failure(), c.code);
}

// The scheme 7 case casts an integer outside the named schemes to Scheme, which reaches the
// unknown-scheme refusal.
INSTANTIATE_TEST_SUITE_P(
    Parameters, StructureRefusalTest,
    testing::Values(
        RefusalCase{"UnknownScheme", Request(static_cast<Scheme>(7), 3, 2),
                    Failure::kBasisUnknownScheme},
        RefusalCase{"TenParticipants", Request(kSchemeKN, 10, 2), Failure::kBasisParticipants},
        RefusalCase{"ThresholdOne", Request(kSchemeKN, 4, 1), Failure::kBasisThreshold},
        RefusalCase{"ThresholdAboveN", Request(kSchemeKN, 4, 5), Failure::kBasisThreshold},
        RefusalCase{"NoSets", Request(kSchemeGeneral, 3, 0, CMatrix(0, 3)),
                    Failure::kBasisNoQualifiedSet},
        RefusalCase{"SetsTooNarrow", Request(kSchemeGeneral, 3, 0, FromRows({"11"})),
                    Failure::kBasisQualifiedColumns},
        RefusalCase{"SetsNotZeroOne", Request(kSchemeGeneral, 3, 0, FromRows({"120"})),
                    Failure::kBasisQualifiedNotBinary},
        RefusalCase{"SetWithoutMembers", Request(kSchemeGeneral, 3, 0, CMatrix(1, 3)),
                    Failure::kBasisQualifiedEmptySet}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace lumisplit
