// Hexadecimal text: the choice between divide and conquer (hex/read.cpp,
// hex/write.cpp) and the per-digit methods below, which are the reference
// the tests compare it against. The value stays in decimal cells, so the
// per-digit methods are quadratic: reading multiplies by 16 and adds once
// per character, writing divides by 16 once per digit written.
#include "bigint.h"
#include "hex/hex_text.h"
#include "digits/text_digits.h"
#include "isa.h"
#include "tuning.h"

#include <algorithm>

#include <ostream>
#include <string>
#include <vector>

namespace bigint_detail {

// Leaves, in hexadecimal digits, measured with the column-sum leaves of
// hex/leaf.cpp on a Zen 3 with AVX2 (no AVX-512): values of 10^4 and 10^5
// decimal digits through leaves of 768, 1024, 1536, 2048 and 3072, executed
// instructions per conversion (callgrind; timings on the shared machine
// agreed within their noise). Reading 10^4: 1.31M, 1.20M, 1.24M, 1.11M,
// 1.18M; 10^5: 25.4M, 25.7M, 24.6M, 24.8M, 24.1M. Writing 10^4: 2.48M,
// 2.39M, 2.22M, 2.05M, 1.90M; 10^5: 55.0M, 53.5M, 52.3M, 50.3M, 49.0M. A
// leaf's cost grows with its square and the products above it shrink;
// writing, whose split costs two products, gains from longer leaves than
// reading. Best of 30 batches, writing 10^4 took 203, 188, 172 and 176 us
// at 1024, 2048, 3072 and 4096; reading 106, 110, 187 and 121.
// The 16-bit leaves of 32-bit targets (hex/narrow_leaf.cpp), measured on
// AVX-512 (BM_HexLeaf*, medians of five, microseconds): reading 10^4: 264
// at 64, 202 at 256, 188 at 512, 137 at 768, 175 at 1024, 167 at 2048; 10^5:
// 3732, 3525, 3158, 3030, 3401, 2961. Writing 10^4: 375, 290, 218, 223, 190,
// 231; 10^5: 6261, 5221, 4387, 4058, 4431, 4458: flat from 512 to 2048
// within the noise, and 768 in the middle of it for both directions.
// The portable set (64-bit builds), best of five, microseconds, leaves of
// 2048, 3072, 6144 and 8192: writing 10^4 469, 406, 272, 177; 3 10^4 2599,
// 2894, 2341, 1887; 10^5 (best of three) 17825, 17457, 13146, 12635; reading
// 10^4 261, 257, 236, 168; 3 10^4 1352, 1528, 1236, 1122; 10^5 9749, 8308,
// 7881, 8790.
std::size_t hex_read_leaf[3] = {kPortableLeaf, kReadLeaf, kReadLeaf};
std::size_t hex_write_leaf[3] = {kPortableLeaf, kWriteLeaf, kWriteLeaf};
// Writing on AVX2, leaves of 3072 and 8192 alternated in one process (best
// of 20 to 30, microseconds): 10^4 digits 141 and 120, 3 10^4 905 and 743,
// 10^5 4088 and 3854, 10^6 73904 and 68698. But the leaf's table of powers
// (0.415 n^2 words for a leaf of n base-10^16 words) stays with the thread:
// one 10^6-digit write in a fresh process peaked at 24.6 MB with leaves
// from 8192 against 22.9 MB from 3072 (GMP's 8.0), so the texts written in
// halves take their leaves from at most kBalancedLeaf on the vector sets.
std::size_t hex_balanced_leaf[3] = {kPortableLeaf, kBalancedLeaf, kBalancedLeaf};
bool hex_reference = false;
// A value of about 5 10^5 digits up. The blocks of each phase of a long write
// are of sizes that the next phase does not ask for; kept on the shelf they
// stay resident beside the next phase's new ones: one 10^6-digit write (the
// value itself 4 MB) peaked at 28.4 MB with them kept, 22.8 given back.
std::size_t hex_give_back_cells = std::size_t{1} << 18;

std::size_t read_leaf_length()
{
    return std::min(hex_read_leaf[static_cast<int>(chosen_isa())], kLongestLeaf);
}

std::size_t write_leaf_length()
{
    return std::min(hex_write_leaf[static_cast<int>(chosen_isa())], kLongestLeaf);
}

namespace {

// x = base^e by squaring.
void raise(std::int32_t base, std::size_t e, BigInt& x)
{
    BigInt square;
    x.assign(1);
    square.assign(base);
    for (std::size_t bits = e; bits != 0; bits /= 2) {
        if (bits % 2 != 0)
            x *= square;
        if (bits > 1)
            square *= square;
    }
}

}  // namespace

HexText::Powers HexText::powers(std::int32_t base, std::size_t e, std::size_t k,
                                std::size_t leaf, bool keep)
{
    Powers p;
    if (k <= leaf)
        return p;
    std::size_t top = 0;
    split_length(k, leaf, top);
    p.at.resize(top + 1);
    p.own.reserve(top + 1);  // so that pointers to them stay valid
    if (!keep) {
        p.own.emplace_back();
        raise(base, e, p.own[0]);
        p.at[0] = &p.own[0];
        for (std::size_t i = 1; i <= top; ++i) {
            p.own.emplace_back();
            product(p.own[i], p.own[i - 1], p.own[i - 1]);
            p.at[i] = &p.own[i];
        }
        return p;
    }
    // base^e by squaring, then each power the square of the one below. The
    // powers of up to kKeptCells cells stay for the thread's next conversion
    // with the same base and e (at most 2^16 cells for each of the three
    // kept: reading's and writing's powers of sixteen, when their leaves
    // differ, and writing's of five), so that short texts do not rebuild
    // them every time; longer ones cost less than the conversion that needs
    // them. A conversion uses two at most, so the least recently used of
    // three is never one of them.
    constexpr std::size_t kKeptCells = std::size_t{1} << 15;
    constexpr std::size_t kMostKept = 8;  // levels kept, for the shortest leaves
    struct Kept {
        std::int32_t base = 0;
        std::size_t e = 0;
        std::size_t used = 0;
        std::vector<BigInt> powers;
    };
    thread_local Kept kept[3];
    thread_local std::size_t calls = 0;
    Kept* slot = &kept[0];
    for (Kept& candidate : kept) {
        if (candidate.base == base && candidate.e == e) {
            slot = &candidate;
            break;
        }
        if (candidate.used < slot->used)
            slot = &candidate;
    }
    slot->used = ++calls;
    if (slot->base != base || slot->e != e) {
        slot->powers.clear();
        slot->powers.reserve(kMostKept);  // the pointers handed out stay valid
        slot->powers.emplace_back();
        raise(base, e, slot->powers[0]);
        slot->base = base;
        slot->e = e;
    }
    for (std::size_t i = 0; i <= top; ++i) {
        if (i < slot->powers.size()) {
            p.at[i] = &slot->powers[i];
            continue;
        }
        BigInt next;
        product(next, *p.at[i - 1], *p.at[i - 1]);
        if (i == slot->powers.size() && next.digits.size() <= kKeptCells
            && slot->powers.size() < kMostKept) {
            slot->powers.push_back(std::move(next));
            p.at[i] = &slot->powers.back();
        } else {
            p.own.push_back(std::move(next));
            p.at[i] = &p.own.back();
        }
    }
    return p;
}

}  // namespace bigint_detail

// Horner's rule over text[start..]; the characters have been checked. The
// flag, already set from the text, is left alone.
void BigInt::parse_hex_digits(const std::string& text, std::size_t start)
{
    if (!bigint_detail::hex_reference) {
        bigint_detail::HexText::read(*this, text.data() + start, text.size() - start);
        return;
    }
    BigInt value;
    value.assign(0);
    BigInt sixteen;
    sixteen.assign(16);
    BigInt digit;
    for (std::size_t i = start; i < text.size(); ++i) {
        value *= sixteen;
        digit.assign(bigint_detail::digit_value(text[i], true));
        value += digit;
    }
    digits.swap(value.digits);
}

void BigInt::print_hex(std::ostream& stream) const
{
    const std::string written = bigint_detail::HexText::digits_of(*this);
    stream.write(written.data(), static_cast<std::streamsize>(written.size()));
}

namespace bigint_detail {

// The reference divides by 16 once per digit written.
std::string HexText::digits_of(const BigInt& x)
{
    if (!hex_reference)
        return write(x);
    BigInt work;
    work = x;
    work.negative = false;
    BigInt sixteen;
    sixteen.assign(16);
    BigInt zero;
    zero.assign(0);
    BigInt r;
    std::string text;
    // Digits come out least significant first; the last division is the short
    // case, which leaves a zero with the flag clear, equal to `zero`.
    do {
        work.divide(sixteen, r);
        int v = 0;
        for (std::size_t i = r.digits.size(); i-- > 0;)
            v = v * 10 + r.digits[i];
        text.push_back(static_cast<char>(v >= 10 ? v + 55 : v + 48));
    } while (!(work == zero));
    return {text.rbegin(), text.rend()};
}

}  // namespace bigint_detail
