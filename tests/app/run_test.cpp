// The computation run: the marks line and the residue it leaves, and the
// power by squaring against repeated multiplication.
#include "bigint_probe.h"
#include "run.h"

#include <gtest/gtest.h>

namespace {

std::string marks(int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += ". ";
    return s + "\n";
}

}  // namespace

// What the run writes (the marks line) and the residue it leaves.
TEST(Run, ResidueAndMarks)
{
    const struct {
        int n1, n2;
        const char* n3;
        int marks;
        const char* residue;
    } cases[] = {
        {1, 1, "7", 1, "0"},
        {2, 1, "5", 1, "0"},
        {3, 1, "1000", 1, "3"},
        {5, 2, "7", 2, "6"},
        {4, 3, "100", 2, "23"},
        {6, 4, "1000000", 3, "559999"},
        {6, 7, "1000000", 3, "0"},  // 720^7 ends in seven zeros; the quotient is 0
        {13, 5, "97", 3, "10"},
        {10, 300, "999999999999", 9, "355930865577"},
        {1, 300, "2", 9, "1"},
        {400, 1, "1", 1, "0"},
        {20, 128, "999999999989", 8, "331448168802"},
        {30, 255, "1", 8, "0"},
        {30, 256, "1", 9, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n1) + " " + std::to_string(c.n2) + " " + c.n3);
        const BigInt n3 = from_decimal(c.n3);
        std::ostringstream out;
        BigInt residue;
        compute_residue(c.n1, c.n2, n3, out, residue);
        EXPECT_EQ(out.str(), marks(c.marks));
        EXPECT_FALSE(residue.is_negative());
        EXPECT_TRUE(n3.greater_magnitude(residue, false));
        EXPECT_EQ(decimal(residue), c.residue);
    }
}

// The power by squaring against plain repeated multiplication.
TEST(Run, PowerMatchesRepeatedMultiplication)
{
    for (int n2 : {2, 3, 7, 8, 100, 255, 256}) {
        const int n1 = 25;
        BigInt f = from_int(1);
        for (int k = 2; k <= n1; ++k) {
            BigInt factor = from_int(k);
            f *= factor;
        }
        BigInt expected = from_int(1);
        for (int k = 0; k < n2; ++k)
            expected *= f;
        BigInt quotient = from_int(n1 / n2);
        expected -= quotient;
        BigInt n3 = from_decimal("999999999999");
        expected.modulo(n3);

        std::ostringstream out;
        BigInt residue;
        compute_residue(n1, n2, n3, out, residue);
        EXPECT_TRUE(residue == expected) << n2;
    }
}
