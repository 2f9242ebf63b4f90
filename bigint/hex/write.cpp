// Writing hexadecimal text by divide and conquer (hex/hex_text.h): a piece of k
// digits, x < 16^k, is q 16^s + r, written as q in k - s digits and r in s,
// zero-padded. q = floor(x / 16^s) needs no general division: in decimal
// cells 1 / 2^j = 5^j / 10^j, so q = floor(x 5^(4s) / 10^(4s)), a product and
// a shift, and r = x - q 16^s. Each level costs two products of half the
// piece, O(M(n) log n) in all, over the powers 16^(leaf 2^i) and
// 5^(4 leaf 2^i), each squared once from the one below.
#include "hex/hex_text.h"
#include "isa.h"
#include "tuning.h"
#include "digits/machine_word.h"
#include "digits/pack.h"
#include "digits/tens.h"
#include "division/cells.h"
#include "products.h"
#include "storage/cell_block.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bigint_detail {
namespace {

// The split of the pieces of one level: P = 16^s and F = 5^(4s), with
// P F = 10^(4s), so that their digit counts add up to 4s + 1. F is held as
// five_power 10^five_shift <= F: the top level, which splits one piece only,
// keeps just the digits that its quotient estimate reads.
struct Level {
    std::size_t s;
    const BigInt* sixteen_power;
    const BigInt* five_power;
    std::size_t five_shift;
};

// Guard digits of the quotient estimate (split_piece).
constexpr std::size_t kGuard = 2;

// Whether split_piece forms the remainders modulo 10^N - 1 where the product
// takes a transform. Not on 32-bit targets, where settling the residue's
// digits takes a 64-bit division each: callgrind, one write of 10^5 digits
// 178.7 M instructions with whole products, 217.9 M with the residues (on
// x86-64 62.0 M -> 59.6 M).
constexpr bool kResidueRemainders = sizeof(std::uintptr_t) >= 8;

// Texts of more than leaf 2^kBalancedLevels digits split in halves (write).
constexpr std::size_t kBalancedLevels = 4;

constexpr char kDigits[] = "0123456789ABCDEF";

// The hexadecimal digits of the n cells at c, 19 < n <= kSmallCells, by Horner's rule
// over their words of eight cells in 32-bit limbs (Knuth, TAOCP 4.4, method
// 1b).
std::string write_small(const std::int32_t* c, std::size_t n)
{
    constexpr std::size_t kWords = (kSmallCells + 7) / 8;
    assert(n <= kSmallCells && "a value of at most kSmallLimbs limbs");
    std::uint32_t words[kWords];
    const std::size_t count = (n + 7) / 8;
    pack_words<8>(c, n, words);
    std::uint32_t limb[kSmallLimbs];
    std::size_t m = 0;
    for (std::size_t i = count; i-- > 0;) {
        std::uint64_t carry = words[i];
        for (std::size_t j = 0; j < m; ++j) {
            const std::uint64_t t = std::uint64_t{limb[j]} * Decimal<8>::base + carry;
            limb[j] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0) {
            assert(m < kSmallLimbs && "the value fits its limbs");
            limb[m++] = static_cast<std::uint32_t>(carry);
        }
    }
    char text[8 * kSmallLimbs] = {};
    char* at = text;
    for (std::size_t j = m; j-- > 0;)
        for (int shift = 28; shift >= 0; shift -= 4)
            *at++ = kDigits[(limb[j] >> shift) & 15];
    char* first = text;
    while (first + 1 < at && *first == '0')  // the top limb is nonzero
        ++first;
    return std::string(first, at);
}

// The cells [from, end) of x as a number of their own (x normal, so it has no
// zero on top).
void take_top(const BigInt& x, std::size_t from, BigInt& top)
{
    const Cells& c = HexText::cells(x);
    HexText::cells(top).assign(c.begin() + static_cast<std::ptrdiff_t>(from), c.end());
}

// The cells of a b from cell `drop` up, as a number of their own in a block
// of its length, the factors read in place (a and b may be the same cells, a
// square): no copy of the factors' top cells is made, and the product's block
// goes back before the caller takes another.
Cells top_of_product(const std::int32_t* a, std::size_t n, const std::int32_t* b, std::size_t m,
                     std::size_t drop, BigInt* spent = nullptr)
{
    Cells whole = division::product(a, n, b, m);
    if (spent != nullptr)
        Cells().swap(HexText::cells(*spent));
    Cells top;
    if (drop >= whole.size())
        top.assign(1, 0);
    else
        top.assign(whole.begin() + static_cast<std::ptrdiff_t>(drop), whole.end());
    return top;
}

// r = (x - y) mod 10^n, r's flag clear: the low n cells of a difference
// known to lie in [0, 10^n), with one borrow chain.
void low_difference(const BigInt& x, const BigInt& y, std::size_t n, BigInt& r)
{
    const Cells& a = HexText::cells(x);
    const Cells& b = HexText::cells(y);
    Cells& c = HexText::cells(r);
    c.resize(n);
    std::int32_t borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t t = a[i] - (i < b.size() ? b[i] : 0) - borrow;
        borrow = t < 0 ? 1 : 0;
        c[i] = t + 10 * borrow;
    }
    while (c.size() > 1 && c.back() == 0)
        c.pop_back();
}

// q = floor(x / 16^s) and r = x - q 16^s for a piece x < 16^(2s) with at
// least as many digits as P = 16^s. With D digits of x and p of P,
// q < 10^(D + 1 - p) = 10^Q, so the estimate keeps Q + g digits of each
// factor: x without its a = p - 1 - g low cells and F = 5^(4s) (f = 4s + 1 - p
// digits) without its b = f - Q - g. What they drop is below
// 10^a F / 10^(4s) = 10^a / 16^s <= 10^-g and x 10^b / 10^(4s) <= 10^-g
// (and x (F - five_power 10^five_shift) / 10^(4s) < 2 10^-(g + 1) where
// F is held in part, see HexText::write), so with g = 2 the estimate floor(x_a F_b 10^(a + b - 4s)) is q or q - 1 (and
// never above q, since both truncations round down), and one comparison of r
// with P settles it. As 0 <= x - q P < 2 P < 10^(p + 1), r needs only the
// low p + 1 cells of the difference, or its residue modulo 10^N - 1 for
// N >= p + 2, of which only q P's is formed where the product takes a
// transform: one cyclic transform of about half the whole product's length
// (kResidueRemainders).
// When spent is given, its cells (the F that level holds, read by nothing
// after this split) are released once the estimate is formed.
void split_piece(const BigInt& x, const Level& level, BigInt& q, BigInt& r,
                 BigInt* spent = nullptr)
{
    constexpr std::size_t g = kGuard;
    const BigInt& power = *level.sixteen_power;
    const std::size_t d = HexText::cells(x).size();
    const std::size_t p = HexText::cells(power).size();
    const std::size_t f = 4 * level.s + 1 - p;
    assert(d >= p && d <= 2 * p && "x < 16^(2s)");
    const std::size_t digits_q = d + 1 - p;
    const std::size_t a = p - 1 > g ? p - 1 - g : 0;
    const std::size_t b = f > digits_q + g ? f - digits_q - g : 0;
    assert(b >= level.five_shift && "F holds the digits the estimate reads");
    const Cells& xc = HexText::cells(x);
    const Cells& fc = HexText::cells(*level.five_power);
    const std::size_t skip = b - level.five_shift;
    Cells& qc = HexText::cells(q);
    // The estimate keeps the top half of the product, in a block of its own
    // length: the product's block goes back to the shelf for the remainder's
    // product, which would otherwise take a new one that stays resident
    // beside it. spent goes first, read by nothing after the product.
    qc = top_of_product(xc.data() + a, d - a, fc.data() + skip, fc.size() - skip,
                        4 * level.s - a - b, spent);
    if (kResidueRemainders && product_path(qc.size(), p) == ProductPath::packed_transform) {
        Cells w = division::wrapped_product(qc, HexText::cells(power), p + 3);
        division::residue_minus(w, HexText::cells(x));
        [[maybe_unused]] const bool negative = division::signed_residue(w);
        assert(!negative && "the estimate is never above q");
        HexText::cells(r).swap(w);
    } else {
        BigInt qp;
        HexText::product(qp, q, power);
        low_difference(x, qp, std::min(d, p + 1), r);
    }
    if (!power.greater_magnitude(r, false)) {
        r.subtract_magnitude(power);
        BigInt one;
        one.assign(1);
        q.add_magnitude(one);
    }
    assert(power.greater_magnitude(r, false) && "one correction at most");
}

// Cuts F (level.five_power, whole) to the top p + 1 + g digits, all that
// split_piece reads of it (pieces of up to 2p digits), p those of P.
void trim_five(BigInt& five, const BigInt& sixteen_power, Level& level)
{
    const std::size_t reads = HexText::cells(sixteen_power).size() + 1 + kGuard;
    const std::size_t f = HexText::cells(five).size();
    if (f <= reads)
        return;
    BigInt top;
    take_top(five, f - reads, top);
    HexText::cells(five).swap(HexText::cells(top));
    level.five_shift = f - reads;
}

// Writes x < 16^k in exactly k digits at out. With spent given (x itself,
// a piece of the caller's that nothing reads after it is written), x's cells
// are released once x is split: the pieces below a split do not keep the
// pieces above them resident.
void write_piece(const BigInt& x, std::size_t k, char* out, const std::vector<Level>& levels,
                 std::size_t leaf, BigInt* spent = nullptr)
{
    if (k <= leaf_reach(leaf)) {
        write_leaf(x, k, out);
        return;
    }
    std::size_t i = 0;
    const std::size_t s = split_length(k, leaf, i);
    const Level& level = levels[i];
    if (HexText::cells(x).size() < HexText::cells(*level.sixteen_power).size()) {
        std::fill(out, out + (k - s), '0');  // x < 10^(p - 1) < 16^s
        write_piece(x, s, out + (k - s), levels, leaf, spent);
        return;
    }
    BigInt q, r;
    split_piece(x, level, q, r);
    if (spent != nullptr)
        Cells().swap(HexText::cells(*spent));
    write_piece(q, k - s, out, levels, leaf, &q);
    Cells().swap(HexText::cells(q));  // its cells are no longer needed below
    write_piece(r, s, out + (k - s), levels, leaf, &r);
}

}  // namespace

std::string HexText::write(const BigInt& x)
{
    const Cells& c = x.digits;
    if (c.size() <= kWordCells) {  // one machine word, four bits a digit
        std::uint64_t v = word_of_cells(c.data(), c.size());
        char word[16];
        char* end = word + 16;
        char* at = end;
        do {
            *--at = kDigits[v & 15];
            v >>= 4;
        } while (v != 0);
        return std::string(at, end);
    }
    if (c.size() <= kSmallCells)
        return write_small(c.data(), c.size());
    // x < 10^D <= 16^k for k >= D log_16(10) = 0.8305 D; 5D / 6 is more.
    const std::size_t k = c.size() - c.size() / 6 + 1;
    std::size_t leaf = write_leaf_length();
    assert(leaf > 0 && "a leaf holds at least one digit");
    if (k <= leaf_reach(leaf)) {
        std::string text(k, '0');
        write_leaf(x, k, text.data());
        text.erase(0, std::min(text.find_first_not_of('0'), k - 1));
        return text;
    }
    // Long texts split in halves: with the leaf shortened to k / 2^(top + 1)
    // (at most halved), the top splits x into two pieces of about k / 2
    // digits, where the leaf as set would leave a short top piece over a
    // bottom one of nearly k, and every power is half as long: the longest,
    // 16^s, and the pieces' products dominate the conversion's memory.
    bool kept = true;
    if (k > (leaf << kBalancedLevels)) {
        leaf = std::min(leaf, hex_balanced_leaf[static_cast<int>(chosen_isa())]);
        std::size_t top = 0;
        split_length(k, leaf, top);
        leaf = (k + (std::size_t{2} << top) - 1) >> (top + 1);
        kept = false;
    }
    Powers sixteen = powers(16, leaf, k, leaf, kept);
    Powers five;
    std::vector<BigInt> trimmed;  // the powers of five that kept is false makes
    BigInt top_five;
    std::vector<Level> levels;
    bool give_back = false;
    if (!sixteen.empty()) {
        // The levels below the top: each F is the square of the one below,
        // and its pieces read up to p + 1 + g of its digits.
        const std::size_t top = sixteen.size() - 1;
        const BigInt* below = nullptr;  // the F below the top, whole
        if (kept || top == 0) {
            five = powers(5, 4 * leaf, top == 0 ? leaf + 1 : leaf << top, leaf, kept);
            for (std::size_t i = 0; i < top; ++i)
                levels.push_back(Level{leaf << i, &sixteen[i], &five[i], 0});
            below = top == 0 ? nullptr : &five[top - 1];
        } else {
            // Made one from the other as above, and each cut to the digits
            // its level reads once the next is made from it, so that they
            // hold about p digits each instead of 4s + 1 - p.
            trimmed.resize(top);
            five = powers(5, 4 * leaf, leaf + 1, leaf, false);
            HexText::cells(trimmed[0]).swap(HexText::cells(five.own[0]));
            for (std::size_t i = 0; i < top; ++i) {
                if (i + 1 < top)
                    product(trimmed[i + 1], trimmed[i], trimmed[i]);
                levels.push_back(Level{leaf << i, &sixteen[i], &trimmed[i], 0});
                if (i + 1 == top)
                    break;  // the top's estimate reads more of it, below
                trim_five(trimmed[i], sixteen[i], levels.back());
            }
            below = &trimmed[top - 1];
        }
        levels.push_back(Level{leaf << top, &sixteen[top], &top_five, 0});
        // The top splits x alone, when it has p digits at least, and its
        // estimate reads Q + g digits of F, Q = D + 1 - p. With T = Q + g + 2
        // top digits A of the F below (A >= 10^(T - 1)), (A 10^c)^2 <= F and
        // F - (A 10^c)^2 < (2A + 1) 10^(2c) <= 2 F 10^-(T - 1), which adds
        // less than q 2 10^-(T - 1) < 2 10^-(g + 1) to the estimate's error.
        // With one level, F is the level-0 power itself.
        Level& last = levels.back();
        const std::size_t p = sixteen[top].digits.size();
        if (top == 0) {
            last.five_power = &five[0];
        } else if (c.size() >= p) {
            const std::size_t keep = c.size() + 1 - p + kGuard + 2;
            const Cells& f = below->digits;
            const std::size_t cut = f.size() > keep ? f.size() - keep : 0;
            // Of the square's 2T digits the estimate reads Q + g.
            const std::size_t reads = c.size() + 1 - p + kGuard;
            const std::size_t square = 2 * (f.size() - cut);  // or one less
            const std::size_t more = square > reads + 1 ? square - reads - 1 : 0;
            top_five.digits = top_of_product(f.data() + cut, f.size() - cut, f.data() + cut,
                                             f.size() - cut, more);
            last.five_shift = 2 * cut + more;
        }
        give_back = !kept && p >= hex_give_back_cells;
        if (give_back)
            give_back_shelf();  // the powers' squarings' blocks
        if (!kept && top > 0)
            trim_five(trimmed[top - 1], sixteen[top - 1], levels[top - 1]);
    }
    std::string text(k, '0');
    const std::size_t s = levels.empty() ? 0 : levels.back().s;
    if (!kept && c.size() >= HexText::cells(*levels.back().sixteen_power).size()) {
        // The top's powers serve its one split only.
        BigInt q, r;
        split_piece(x, levels.back(), q, r, &top_five);
        Cells().swap(HexText::cells(sixteen.own.back()));
        if (give_back) {
            // r holds the remainder's transform length of cells, half as
            // many again as its own: moved to a block of its length before
            // the split's blocks go back.
            Cells& rc = HexText::cells(r);
            if (rc.capacity() > rc.size() + rc.size() / 4)
                Cells(rc).swap(rc);
            give_back_shelf();
        }
        write_piece(q, k - s, text.data(), levels, leaf, &q);
        Cells().swap(HexText::cells(q));
        write_piece(r, s, text.data() + (k - s), levels, leaf, &r);
    } else {
        write_piece(x, k, text.data(), levels, leaf);
    }
    const std::size_t first = std::min(text.find_first_not_of('0'), k - 1);
    text.erase(0, first);
    return text;
}

}  // namespace bigint_detail
