// The leaves of the hexadecimal conversions (hex/hex_text.h): a piece of at
// most kLongestLeaf digits passes between 64-bit limbs and words of base
// 10^16 as column sums of 64 x 64-bit products and one carry pass.
//
// A value sum over j < n of c[j] B^j is the sum over j of c[j] row_j, row_j
// being B^j in the other base's words. Reading, c[j] are the limbs (B = 2^64)
// and the rows base-10^16 words; writing, c[j] are base-10^16 words
// (B = 10^16) and the rows limbs. One factor of each product is below
// 10^16 < 2^53.2, so a product is below 2^117.2 and a column of up to 2^10 of
// them fits 128 bits. A column is a sum of independent products, kept in
// registers, so the table of rows is stored a column at a time. Targets
// without a 128-bit type take hex/narrow_leaf.cpp instead.
#include "hex/hex_text.h"

#if defined(__SIZEOF_INT128__)
#include "digits/pack.h"
#include "digits/put.h"
#include "digits/tens.h"
#include "digits/text_digits.h"
#include "digits/word_divider.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bigint_detail {
namespace {

using Limb = std::uint64_t;

__extension__ typedef unsigned __int128 Wide;
inline Wide wide(Limb high, Limb low) { return Wide{high} << 64 | low; }
inline Limb low_of(Wide v) { return static_cast<Limb>(v); }
inline Limb high_of(Wide v) { return static_cast<Limb>(v >> 64); }
inline Wide product(Limb a, Limb b) { return Wide{a} * b; }

constexpr Limb kTen16 = 10000000000000000;
static_assert(kTen16 < (Limb{1} << 54) && kTen16 > (Limb{1} << 53));

// floor(v / 10^16), with the remainder in r: the high limb by a
// multiplication (10^16 is a constant), the rest, a single limb of quotient,
// by the reciprocal found at compile time.
constexpr WordDivider kTen16Divider(kTen16);
inline Wide divide_ten16(Wide v, Limb& r)
{
    const Limb h = high_of(v);
    const Limb qh = h / kTen16;  // a multiplication
    return wide(qh, kTen16Divider.divide(h - qh * kTen16, low_of(v), r));
}

// The rows B^j, j < rows(), in the other base's words, and their column
// sums with n coefficients. Column i holds row j's word i for the rows
// first_[i] <= j that reach it (the rows grow longer with j).
class PowerColumns {
public:
    // At most this many rows: the column sums fit 128 bits.
    static constexpr std::size_t kMostRows = std::size_t{1} << 10;

    // Extends the table to at least n rows, row j + 1 = next(row j); the rows
    // do not depend on how many there are, so one table, grown as needed,
    // serves every conversion of a thread.
    template <class Next>
    void grow(std::size_t n, Next next)
    {
        assert(n <= kMostRows && "the column sums fit 128 bits");
        if (n <= rows_.size())
            return;
        n = std::max(n, std::min(2 * rows_.size(), kMostRows));
        if (rows_.empty())
            rows_.push_back({1});
        while (rows_.size() < n)
            rows_.push_back(next(rows_.back()));
        const std::size_t width = rows_.back().size();
        first_.assign(width, 0);
        start_.assign(width, 0);
        entries_.clear();
        std::size_t j = 0;
        for (std::size_t i = 0; i < width; ++i) {
            while (rows_[j].size() <= i)
                ++j;
            first_[i] = j;
            start_[i] = entries_.size();
            for (std::size_t t = j; t < rows_.size(); ++t)
                entries_.push_back(rows_[t][i]);
        }
    }

    // The length of row n - 1, the longest of the first n.
    std::size_t width(std::size_t n) const { return rows_[n - 1].size(); }

    // columns[i] = sum over j < n of c[j] row_j[i], i < width(n), for
    // 0 < n <= the rows grown; four sums a column, so that their carry
    // chains overlap (with two, a 128-row leaf took 1.5 times as long).
    void sums(const Limb* c, std::size_t n, Wide* columns) const
    {
        assert(n > 0 && n <= rows_.size() && "rows for every coefficient");
        for (std::size_t i = 0; i < width(n); ++i) {
            const std::size_t first = first_[i], m = n - first;
            const Limb* a = c + first;
            const Limb* t = entries_.data() + start_[i];
            Wide s0{}, s1{}, s2{}, s3{};
            std::size_t j = 0;
            for (; j + 4 <= m; j += 4) {
                s0 += product(a[j], t[j]);
                s1 += product(a[j + 1], t[j + 1]);
                s2 += product(a[j + 2], t[j + 2]);
                s3 += product(a[j + 3], t[j + 3]);
            }
            for (; j < m; ++j)
                s0 += product(a[j], t[j]);
            columns[i] = (s0 + s1) + (s2 + s3);
        }
    }

private:
    std::vector<std::vector<Limb>> rows_;
    std::vector<Limb> entries_;
    std::vector<std::size_t> first_, start_;
};

// 2^(64 j) in words of base 10^16.
const PowerColumns& limb_powers(std::size_t rows)
{
    thread_local PowerColumns powers;
    powers.grow(rows, [](const std::vector<Limb>& row) {
        std::vector<Limb> next;
        Wide carry{};
        for (const Limb w : row) {
            Limb r = 0;
            carry = divide_ten16(wide(w, 0) + carry, r);
            next.push_back(r);
        }
        while (high_of(carry) != 0 || low_of(carry) != 0) {
            Limb r = 0;
            carry = divide_ten16(carry, r);
            next.push_back(r);
        }
        return next;
    });
    return powers;
}

// 10^(16 j) in limbs.
const PowerColumns& ten16_powers(std::size_t rows)
{
    thread_local PowerColumns powers;
    powers.grow(rows, [](const std::vector<Limb>& row) {
        std::vector<Limb> next;
        Limb carry = 0;
        for (const Limb w : row) {
            const Wide v = product(w, kTen16) + Wide{carry};
            next.push_back(low_of(v));
            carry = high_of(v);
        }
        if (carry != 0)
            next.push_back(carry);
        return next;
    });
    return powers;
}

// The value of the eight hexadecimal digits from p, the first the most
// significant, all eight at once: '0'-'9' are 0x30-0x39, 'A'-'F' 0x41-0x46
// and 'a'-'f' 0x61-0x66, so a digit is its low four bits plus 9 where bit 6
// is set; then neighbouring digits, pairs and quadruples are joined.
inline std::uint32_t eight_hex(const char* p)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)  // character i in byte i: one load
        v |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    v = (v & 0x0F0F0F0F0F0F0F0F) + ((v >> 6) & 0x0101010101010101) * 9;
    v = (v << 4 | v >> 8) & 0x00FF00FF00FF00FF;
    v = (v << 8 | v >> 16) & 0x0000FFFF0000FFFF;
    return static_cast<std::uint32_t>(v << 16 | v >> 32);
}

// Writes the eight hexadecimal digits of v at p, upper case, the most
// significant first: digit i spread into byte i, then '0' added to each and
// 'A' - '0' - 10 = 7 more to those from 10 up (those that reach 16 when 6 is
// added).
inline void put_eight_hex(char* p, std::uint32_t v)
{
    std::uint64_t x = v;
    x = (x | x << 16) & 0x0000FFFF0000FFFF;
    x = (x | x << 8) & 0x00FF00FF00FF00FF;
    x = (x | x << 4) & 0x0F0F0F0F0F0F0F0F;
    const std::uint64_t letters = ((x + 0x0606060606060606) >> 4) & 0x0101010101010101;
    x += 0x3030303030303030 + letters * 7;
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<char>(x >> (8 * (7 - i)));
}

constexpr char kDigits[] = "0123456789ABCDEF";

}  // namespace

void read_leaf(const char* text, std::size_t k, BigInt& x)
{
    assert(k > 0 && k <= kLongestLeaf && "a leaf's digits");
    const std::size_t n = (k + 15) / 16;
    Scratch<Limb, 128> limb_space(n);
    Limb* limbs = limb_space.data();
    for (std::size_t j = 0; j < k / 16; ++j) {
        const char* d = text + k - 16 * (j + 1);
        limbs[j] = Limb{eight_hex(d)} << 32 | eight_hex(d + 8);
    }
    if (k % 16 != 0) {  // the top limb, short
        Limb top = 0;
        for (std::size_t i = 0; i < k % 16; ++i)
            top = top << 4 | kHexDigits(text[i]);
        limbs[n - 1] = top;
    }
    const PowerColumns& powers = limb_powers(n);
    const std::size_t width = powers.width(n);
    Scratch<Wide, 160> columns(width);
    powers.sums(limbs, n, columns.data());
    // Carried in base 10^16, each word as two of base 10^8; the carry out of
    // the last column is below 2^128 / 10^16 < 10^32.
    Scratch<std::uint32_t, 324> words(2 * (width + 2));
    std::uint32_t* w = words.data();
    std::size_t count = 0;
    Wide carry{};
    for (std::size_t i = 0; i < width + 2; ++i) {
        Limb r = 0;
        carry = divide_ten16(i < width ? columns.data()[i] + carry : carry, r);
        const Limb high = Decimal<8>::divide(r);
        w[count++] = static_cast<std::uint32_t>(r - high * Decimal<8>::base);
        w[count++] = static_cast<std::uint32_t>(high);
    }
    assert(high_of(carry) == 0 && low_of(carry) == 0 && "the value fits its words");
    while (count > 1 && w[count - 1] == 0)
        --count;
    Cells& cells = HexText::cells(x);
    cells.resize(8 * count);
    put_words_kernel<8>()(cells.data(), w, count);
    while (cells.size() > 1 && cells.back() == 0)
        cells.pop_back();
}

void write_leaf(const BigInt& x, std::size_t k, char* out)
{
    assert(k > 0 && k <= kLongestLeaf && "a leaf's digits");
    const Cells& c = HexText::cells(x);
    const std::size_t eights = (c.size() + 7) / 8, n = (eights + 1) / 2;
    Scratch<std::uint32_t, 320> eight_space(2 * n);
    std::uint32_t* eight = eight_space.data();
    pack_words<8>(c.data(), c.size(), eight);
    if (eights % 2 != 0)
        eight[eights] = 0;
    Scratch<Limb, 160> word_space(n);
    Limb* words = word_space.data();
    for (std::size_t i = 0; i < n; ++i)
        words[i] = eight[2 * i] + Limb{eight[2 * i + 1]} * Decimal<8>::base;
    const PowerColumns& powers = ten16_powers(n);
    const std::size_t width = powers.width(n);
    Scratch<Wide, 160> columns(width);
    powers.sums(words, n, columns.data());
    // Carried in base 2^64: x < 16^k has (k + 15) / 16 limbs, and the
    // columns above them are zero.
    Wide carry{};
    std::size_t end = k;
    for (std::size_t l = 0; end > 0; ++l) {
        if (l < width)
            carry += columns.data()[l];
        Limb limb = low_of(carry);
        carry = Wide{high_of(carry)};
        if (end >= 16) {
            end -= 16;
            put_eight_hex(out + end, static_cast<std::uint32_t>(limb >> 32));
            put_eight_hex(out + end + 8, static_cast<std::uint32_t>(limb));
        } else {
            for (; end > 0; limb >>= 4)
                out[--end] = kDigits[limb & 15];
            assert(limb == 0 && "the piece fits its digits");
        }
    }
    assert(high_of(carry) == 0 && low_of(carry) == 0 && "the piece fits its digits");
}

}  // namespace bigint_detail

#endif  // defined(__SIZEOF_INT128__)
