// Decimal cells from machine words: the digit split of a word, and word
// column sums carried into cells.
#include "digits/carry.h"
#include "digits/put.h"
#include "kernel_sets.h"
#include "random_operands.h"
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

// Runs of words written as cells by each kernel set's writer, at every count
// around its eight-word steps (a last part of fewer than eight is the last
// eight again): every word's K digits, zeros up to eight cells from the last
// word's start, and nothing past them touched.
template <int K>
void check_word_runs()
{
    TestEngine engine(K);
    constexpr std::uint32_t base = detail::power_of_ten(K);
    for (detail::Isa isa : kKernelSets) {
        if (!detail::isa_available(isa))
            continue;
        ForcedIsa forced(isa);
        for (std::size_t count = 1; count <= 41; ++count) {
            std::vector<std::uint32_t> w(count);
            for (std::size_t i = 0; i < count; ++i)
                w[i] = i % 3 == 0 ? base - 1 : static_cast<std::uint32_t>(engine() % base);
            const std::size_t end = K * (count - 1) + 8;
            Cells d(end + 16, -1);
            detail::put_words_kernel<K>()(d.data(), w.data(), count);
            for (std::size_t i = 0; i < count; ++i) {
                std::uint32_t x = w[i];
                for (int k = 0; k < K; ++k, x /= 10)
                    ASSERT_EQ(d[K * i + static_cast<std::size_t>(k)], static_cast<std::int32_t>(x % 10))
                        << isa_name(isa) << " K " << K << " count " << count << " word " << i;
            }
            for (std::size_t c = K * count; c < end; ++c)
                ASSERT_EQ(d[c], 0) << isa_name(isa) << " K " << K << " count " << count;
            for (std::size_t c = end; c < d.size(); ++c)
                ASSERT_EQ(d[c], -1) << isa_name(isa) << " K " << K << " count " << count;
        }
    }
}

TEST(WordDigits, RunsOfWordsOnEveryKernelSet)
{
    check_word_runs<4>();
    check_word_runs<5>();
    check_word_runs<6>();
    check_word_runs<8>();
}
