// Mid-size products: pack, column sums by Karatsuba over the rows kernel in
// groups of rows, carry.
//
// Both operands become words of eight cells (base 10^8). The shorter one's
// words are the rows: each adds its products with the longer one's words into
// 64-bit column sums. After a group of kGroupRows rows the columns are carried
// in base 10^8, so that no column passes 2^64; the last carry writes the
// cells.
#include "words/words.h"

#include "storage/cell_block.h"
#include "tuning.h"
#include "digits/carry.h"
#include "digits/pack.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace bigint_detail::words {

// sse2.cpp, avx2.cpp and avx512.cpp; nulls where unavailable.
Kernels sse2_kernels();
Kernels avx2_kernels();
Kernels avx512_kernels();

namespace {

constexpr std::size_t kGroupRows = 1800;

// The plain C++ kernels, the reference of the vector ones.
void add_rows(Operand words, std::size_t n, const std::uint32_t* b, std::size_t m,
              std::uint64_t* acc)
{
    const std::uint32_t* a = words.narrow;
    for (std::size_t i = 0; i < m; ++i) {
        const std::uint32_t bi = b[i];
        std::uint64_t* out = acc + i;
        for (std::size_t j = 0; j < n; ++j)
            out[j] += std::uint64_t{a[j]} * bi;
    }
}

void add_square(Operand words, std::size_t n, std::uint64_t* acc)
{
    const std::uint32_t* a = words.narrow;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t twice = 2 * a[i];  // a[i] < 2^31
        std::uint64_t* out = acc + i;
        out[i] += std::uint64_t{a[i]} * a[i];
        for (std::size_t j = i + 1; j < n; ++j)
            out[j] += std::uint64_t{a[j]} * twice;
    }
}

// Columns [from, to) carried in base 10^8, words back below 10^8, the carry
// added to column `to`.
void carry_words(std::uint64_t* columns, std::size_t from, std::size_t to)
{
    std::uint64_t carry = 0;
    for (std::size_t j = from; j < to; ++j) {
        const std::uint64_t v = columns[j] + carry;
        carry = Decimal<8>::divide(v);
        columns[j] = v - carry * Decimal<8>::base;
    }
    columns[to] += carry;
}

using Words = std::vector<std::uint32_t, CellAllocator<std::uint32_t>>;
using Sums = std::vector<std::uint64_t, CellAllocator<std::uint64_t>>;

// The column sums of a product of words, added to acc modulo 2^64 (room as
// for the kernels): acc[k] += sum of a[j] b[i] over i + j = k, by Karatsuba's
// identity from `cutoff` words on (Knuth, TAOCP 4.3.3.A) and the kernels
// below it. Column sums are exact in unsigned arithmetic whatever their
// order, so the subtractions of the identity need no signs: every sum is the
// schoolbook's modulo 2^64. Words below 2^27 (base 10^8) take up to kDepth
// halvings before their sums pass 32 bits. Scratch comes from two stacks
// sized for the deepest recursion up front, each level taking its part and
// giving it back; the kernels read their longer operand from one padded
// buffer, filled anew for each call.
class Columns {
public:
    // For rows of at most `rows` words and operands of at most `widest`; the
    // padded operand in `wide` or `narrow` (2 kPadWords + widest lanes), the
    // form the kernels read, where given.
    Columns(Isa isa, std::size_t cutoff, std::size_t rows, std::size_t widest,
            std::uint64_t* wide, std::uint32_t* narrow)
        : kernels_(kernels(isa)), cutoff_(std::max<std::size_t>(cutoff, 2)),
          lanes_(widest + 2 * kPadWords)
    {
        // The zeros below each operand stay from here on.
        if (kernels_.wide) {
            if (wide == nullptr) {
                own_wide_.resize(lanes_);
                wide = own_wide_.data();
            }
            wide_ = wide;
            std::fill(wide_, wide_ + kPadWords, std::uint64_t{0});
        } else {
            if (narrow == nullptr) {
                own_narrow_.resize(lanes_);
                narrow = own_narrow_.data();
            }
            narrow_ = narrow;
            std::fill(narrow_, narrow_ + kPadWords, std::uint32_t{0});
        }
        // Each level below a product of s words holds three products of at
        // most s + 1 columns and two sums of at most s / 2 + 1 words, or a
        // square's doubled half. Below the cutoff nothing is taken.
        if (rows < cutoff_)
            return;
        std::size_t sums = 0, words = 0;
        for (std::size_t s = rows; s >= cutoff_; s = s / 2 + 1) {
            sums += 3 * (s + 1 + kPadWords);
            words += s + 1;
            if (s <= 2)
                break;
        }
        sums_.resize(sums);
        words_.resize(words);
    }

    // acc += a b, n >= m > 0.
    void product(const std::uint32_t* a, std::size_t n, const std::uint32_t* b, std::size_t m,
                 std::uint64_t* acc, int depth)
    {
        assert(n >= m && m > 0);
        if (m < cutoff_ || depth == kDepth) {
            kernels_.rows(padded(a, n), n, b, m, acc);
            return;
        }
        // Pieces of a as long as b: balanced products, and a shorter rest.
        std::size_t j = 0;
        for (; j + m <= n; j += m)
            balanced(a + j, b, m, acc + j, depth);
        if (j < n) {
            const std::size_t rest = n - j;
            if (rest >= m / 2 + 1)  // still wide enough to halve
                product(b, m, a + j, rest, acc + j, depth);
            else
                kernels_.rows(padded(b, m), m, a + j, rest, acc + j);
        }
    }

    // acc += a^2: a = a0 + a1 X^h, a^2 = a0^2 + a0 (2 a1) X^h + a1^2 X^2h, the
    // middle product by product(); where that product would be the kernel's
    // anyway, the square's kernel.
    void square(const std::uint32_t* a, std::size_t n, std::uint64_t* acc, int depth)
    {
        if (n / 2 < cutoff_ || depth == kDepth) {
            kernels_.square(padded(a, n), n, acc);
            return;
        }
        const std::size_t h = (n + 1) / 2, l = n - h;
        square(a, h, acc, depth);
        square(a + h, l, acc + 2 * h, depth);
        std::uint32_t* const twice = take_words(l);
        for (std::size_t i = 0; i < l; ++i)
            twice[i] = 2 * a[h + i];
        product(a, h, twice, l, acc + h, depth + 1);
        give_words(l);
    }

private:
    static constexpr int kDepth = 5;  // sums of base 10^8 words stay below 2^32

    // n == m: a = a0 + a1 X^h, b likewise, and
    // a b = a0 b0 + ((a0 + a1)(b0 + b1) - a0 b0 - a1 b1) X^h + a1 b1 X^2h.
    void balanced(const std::uint32_t* a, const std::uint32_t* b, std::size_t n,
                  std::uint64_t* acc, int depth)
    {
        const std::size_t h = (n + 1) / 2, l = n - h;
        std::uint32_t* const sa = take_words(2 * h);
        std::uint32_t* const sb = sa + h;
        add_halves(a, h, l, sa);
        add_halves(b, h, l, sb);
        std::uint64_t* const t = take_sums(3 * (2 * h + kPadWords));
        std::uint64_t *t0 = t, *t1 = t + 2 * h + kPadWords, *t2 = t1 + 2 * h + kPadWords;
        product(a, h, b, h, t0, depth + 1);
        product(a + h, l, b + h, l, t2, depth + 1);
        product(sa, h, sb, h, t1, depth + 1);
        combine(acc, t0, t1, t2, h, l);
        give_sums(3 * (2 * h + kPadWords));
        give_words(2 * h);
    }

    static void add_halves(const std::uint32_t* a, std::size_t h, std::size_t l, std::uint32_t* s)
    {
        for (std::size_t i = 0; i < l; ++i)
            s[i] = a[i] + a[h + i];
        for (std::size_t i = l; i < h; ++i)
            s[i] = a[i];
    }

    // acc += t0 + (t1 - t0 - t2) X^h + t2 X^2h, t0 and t1 of 2h - 1 columns,
    // t2 of 2l - 1; the scratch products start from zeros here. One pass a
    // column of each, where five passes read and wrote t1 and acc again (a
    // twentieth of a 3,000-digit product's time).
    static void combine(std::uint64_t* acc, const std::uint64_t* t0, const std::uint64_t* t1,
                        const std::uint64_t* t2, std::size_t h, std::size_t l)
    {
        const std::size_t c0 = 2 * h - 1, c2 = l > 0 ? 2 * l - 1 : 0;  // c2 <= c0
        std::uint64_t* const middle = acc + h;
        std::uint64_t* const top = acc + 2 * h;
        for (std::size_t k = 0; k < c2; ++k) {
            acc[k] += t0[k];
            middle[k] += t1[k] - t0[k] - t2[k];
            top[k] += t2[k];
        }
        for (std::size_t k = c2; k < c0; ++k) {
            acc[k] += t0[k];
            middle[k] += t1[k] - t0[k];
        }
    }

    // a's n words with kPadWords zeros on either side, in the form the
    // kernels read, for the next kernel call. The zeros below stay from the
    // start; those above are written here.
    Operand padded(const std::uint32_t* a, std::size_t n)
    {
        if (kernels_.wide)
            return {nullptr, padded_in(wide_, a, n)};
        return {padded_in(narrow_, a, n), nullptr};
    }
    template <class Lane>
    const Lane* padded_in(Lane* buffer, const std::uint32_t* a, std::size_t n) const
    {
        assert(n + 2 * kPadWords <= lanes_);
        Lane* const x = buffer + kPadWords;
        std::copy(a, a + n, x);
        std::fill(x + n, x + n + kPadWords, Lane{0});
        return x;
    }

    std::uint32_t* take_words(std::size_t n)
    {
        assert(words_at_ + n <= words_.size());
        words_at_ += n;
        return words_.data() + words_at_ - n;
    }
    void give_words(std::size_t n) { words_at_ -= n; }
    // Zeroed, kernel room included.
    std::uint64_t* take_sums(std::size_t n)
    {
        assert(sums_at_ + n <= sums_.size());
        std::uint64_t* const t = sums_.data() + sums_at_;
        std::fill(t, t + n, std::uint64_t{0});
        sums_at_ += n;
        return t;
    }
    void give_sums(std::size_t n) { sums_at_ -= n; }

    Kernels kernels_;
    std::size_t cutoff_;
    std::size_t lanes_;
    Sums own_wide_;
    Words own_narrow_;
    std::uint64_t* wide_ = nullptr;
    std::uint32_t* narrow_ = nullptr;
    Words words_;
    Sums sums_;
    std::size_t words_at_ = 0, sums_at_ = 0;
};

}  // namespace

Kernels kernels(Isa isa)
{
    assert(isa_available(isa) && "kernels this processor runs");
    switch (isa) {
    case Isa::avx512:
        return avx512_kernels();
    case Isa::avx2:
        return avx2_kernels();
    case Isa::scalar:
        break;
    }
    const Kernels sse2 = sse2_kernels();
    return sse2.rows != nullptr ? sse2 : portable_kernels();
}

Kernels portable_kernels() { return {add_rows, add_square, false}; }

void schoolbook_product(const std::int32_t* a, std::size_t n, const std::int32_t* b,
                        std::size_t m, std::int32_t* acc)
{
    assert(n > 0 && m > 0);
    const bool square = a == b && n == m;
    if (n < m) {
        std::swap(a, b);
        std::swap(n, m);
    }
    constexpr int K = 8;
    const std::size_t wa = (n + K - 1) / K, wb = (m + K - 1) / K;  // wa >= wb
    // The words of a and of b, the column sums (one spare for the carry out
    // of a group, and the kernels' room) and the kernels' padded operand: on
    // the stack for short products, where taking and releasing three blocks
    // would cost a twentieth of a 10^3-digit square; else from the cell
    // shelf.
    constexpr std::size_t kStackWords = 512;
    const bool short_product = wa + wb <= kStackWords;
    alignas(64) std::uint64_t stack_sums[kStackWords + kPadWords];
    alignas(64) std::uint64_t stack_wide[kStackWords + 2 * kPadWords];
    alignas(64) std::uint32_t stack_narrow[kStackWords + 2 * kPadWords];
    alignas(64) std::uint32_t stack_words[kStackWords];
    Sums heap_sums(short_product ? 0 : wa + wb + kPadWords, 0);
    Words heap_words(short_product ? 0 : wa + wb);
    std::uint64_t* const sums = short_product ? stack_sums : heap_sums.data();
    if (short_product)
        std::fill(sums, sums + wa + wb + kPadWords, std::uint64_t{0});
    std::uint32_t* const aw = short_product ? stack_words : heap_words.data();
    std::uint32_t* const bw = aw + wa;
    pack_words<K>(a, n, aw);
    if (!square)
        pack_words<K>(b, m, bw);
    const Isa isa = chosen_isa();
    Columns product(isa, karatsuba_words[static_cast<int>(isa)], std::min(wb, kGroupRows), wa,
                    short_product ? stack_wide : nullptr, short_product ? stack_narrow : nullptr);
    // Rows in groups of kGroupRows: a column then takes at most kGroupRows
    // products below 10^16 on top of a word below 10^8 or a carry below
    // 2^38, which stays below 2^64; the group's columns are carried before
    // the next group adds to them.
    if (square && wb <= kGroupRows) {
        product.square(aw, wa, sums, 0);
    } else {
        const std::uint32_t* const rows = square ? aw : bw;
        for (std::size_t i = 0; i < wb; i += kGroupRows) {
            const std::size_t group = std::min(kGroupRows, wb - i);
            product.product(aw, wa, rows + i, group, sums + i, 0);
            if (i + group < wb)
                carry_words(sums, i, wa + i + group - 1);
        }
    }
    carry_columns<K>(sums, wa + wb, acc, n + m);
}

void short_product(const std::int32_t* a, std::size_t n, const std::int32_t* b, std::size_t m,
                   std::int32_t* acc)
{
    assert(m > 0 && m <= kShortCells && "a multiplier below 10^9");
    std::uint64_t v = 0;
    for (std::size_t i = m; i-- > 0;)
        v = v * 10 + static_cast<std::uint64_t>(b[i]);
    // t = w v + carry < 10^8 10^9 + 10^9 < 2^61 for every step.
    using Base = Decimal<8>;
    std::uint64_t carry = 0;
    std::size_t j = 0;
    for (; j + 8 <= n; j += 8) {
        const std::uint64_t t = word_of<8, std::uint64_t>(a + j) * v + carry;
        carry = Base::divide(t);
        put_eight_digits(acc + j, static_cast<std::uint32_t>(t - carry * Base::base));
    }
    // The cells left over, then the carry's digits, n + m cells in all.
    std::uint64_t w = 0, scale = 1;
    for (std::size_t i = n; i-- > j;)
        w = w * 10 + static_cast<std::uint64_t>(a[i]);
    for (std::size_t i = j; i < n; ++i)
        scale *= 10;
    const std::uint64_t t = w * v + carry;
    std::uint64_t low = t % scale;
    carry = t / scale;
    for (; j < n; ++j, low /= 10)
        acc[j] = static_cast<std::int32_t>(low % 10);
    for (; j < n + m; ++j, carry /= 10)
        acc[j] = static_cast<std::int32_t>(carry % 10);
    assert(carry == 0 && "a product has at most n + m digits");
}

}  // namespace bigint_detail::words
