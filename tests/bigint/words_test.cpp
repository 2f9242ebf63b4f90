// The packed-word schoolbook's kernels: every kernel set's rows and square
// kernels (the portable set's SSE2 ones on x86-64 among them) against the
// plain C++ ones.
#include "isa.h"
#include "kernel_sets.h"
#include "random_operands.h"
#include "words/words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

namespace detail = bigint_detail;
using detail::Isa;

}  // namespace

// The rows and square kernels of every set against the plain C++ ones on words
// at their largest, deep enough for the column sums to wrap modulo 2^64.
TEST(WordsKernels, RowsKernelsAgree)
{
    RandomOperands rnd(30);
    using detail::words::kPadWords;
    for (std::size_t n : {1, 7, 8, 33, 200}) {
        // The operand in both forms, with its padding.
        std::vector<std::uint32_t> narrow(n + 2 * kPadWords, 0);
        for (std::size_t j = 0; j < n; ++j)
            narrow[kPadWords + j] =
                j % 3 == 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(rnd.length(0, 0xFFFFFFFFu));
        std::vector<std::uint64_t> wide;
        auto operand = [&] {
            wide.assign(narrow.begin(), narrow.end());
            return detail::words::Operand{narrow.data() + kPadWords, wide.data() + kPadWords};
        };
        for (std::size_t m : {std::size_t{1}, std::size_t{5}, std::size_t{300}}) {
            std::vector<std::uint32_t> b(m, 0xFFFFFFFFu);
            std::vector<std::uint64_t> want(n + m - 1 + kPadWords, 5);
            detail::words::portable_kernels().rows(operand(), n, b.data(), m, want.data());
            want.resize(n + m - 1);
            for (Isa isa : kKernelSets) {
                if (!detail::isa_available(isa))
                    continue;
                std::vector<std::uint64_t> got(n + m - 1 + kPadWords, 5);
                detail::words::kernels(isa).rows(operand(), n, b.data(), m, got.data());
                got.resize(n + m - 1);
                EXPECT_EQ(got, want) << isa_name(isa) << ", " << n << " x " << m;
            }
        }
        // The square's kernels, on words below 2^31.
        for (std::size_t j = 0; j < n; ++j)
            narrow[kPadWords + j] >>= 1;
        std::vector<std::uint64_t> want(2 * n - 1 + kPadWords, 5);
        detail::words::portable_kernels().square(operand(), n, want.data());
        want.resize(2 * n - 1);
        for (Isa isa : kKernelSets) {
            if (!detail::isa_available(isa))
                continue;
            std::vector<std::uint64_t> got(2 * n - 1 + kPadWords, 5);
            detail::words::kernels(isa).square(operand(), n, got.data());
            got.resize(2 * n - 1);
            EXPECT_EQ(got, want) << isa_name(isa) << ", square of " << n;
        }
    }
}
