// Decimal cells from machine words: the digit split of a word, and word
// column sums carried into cells.
#include "digits/carry.h"
#include "transform/ntt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace {

namespace detail = bigint_detail;
using Cells = std::vector<std::int32_t>;

}  // namespace

// Word column sums, all at the largest value, carried into cells: compared
// with their sum formed digit by digit.
TEST(WordDigits, CarriesOfTheLargestColumns)
{
    const std::uint64_t largest = std::uint64_t{detail::ntt::kPrimeA} * detail::ntt::kPrimeB - 1;
    auto check = [&](auto k_tag) {
        constexpr int K = decltype(k_tag)::value;
        const std::size_t count = 40;
        const std::vector<std::uint64_t> columns(count, largest);
        // The sum of columns[j] 10^(K j), digit by digit.
        std::vector<int> want(K * count + 20, 0);
        for (std::size_t j = 0; j < count; ++j) {
            const std::string text = std::to_string(columns[j]);
            int carry = 0;
            std::size_t i = 0;
            for (; i < text.size() || carry != 0; ++i) {
                const int d = i < text.size() ? text[text.size() - 1 - i] - '0' : 0;
                const int t = want[j * K + i] + d + carry;
                want[j * K + i] = t % 10;
                carry = t / 10;
            }
        }
        std::size_t limit = want.size();
        while (limit > 1 && want[limit - 1] == 0)
            --limit;
        Cells acc(limit + 1, -1);
        detail::carry_columns<K>(columns.data(), count, acc.data(), limit);
        for (std::size_t i = 0; i < limit; ++i)
            ASSERT_EQ(acc[i], want[i]) << K << " digits a word, cell " << i;
        EXPECT_EQ(acc[limit], -1) << "nothing past the limit is written";
    };
    check(std::integral_constant<int, 4>{});
    check(std::integral_constant<int, 5>{});
    check(std::integral_constant<int, 6>{});
    check(std::integral_constant<int, 8>{});
}

// The digit split behind every carry: eight cells of r < 10^8, on a stride
// through the whole range and at the edges of its 16-bit lanes.
TEST(WordDigits, EightDigitsOfEveryWord)
{
    auto check = [](std::uint32_t r) {
        std::int32_t d[8];
        detail::put_eight_digits(d, r);
        std::uint32_t x = r;
        for (int k = 0; k < 8; ++k, x /= 10)
            if (d[k] != static_cast<std::int32_t>(x % 10))
                return false;
        return true;
    };
    for (std::uint32_t r = 0; r < 100000000; r += 7)
        ASSERT_TRUE(check(r)) << r;
    for (std::uint32_t r : {9999u, 10000u, 99999999u, 99990000u, 10009999u, 65535u, 65536u})
        ASSERT_TRUE(check(r)) << r;
}
