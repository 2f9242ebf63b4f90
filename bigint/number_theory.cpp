// Number theory on the value layer: magnitude, powers, modular powers, the
// greatest common divisor and the integer square root. Each is made of the
// library's products (x *= x takes the square path) and divisions, so it is
// as fast as those paths are; none touches the cells but the square root's
// shifts by powers of ten.
#include "bigint.h"
#include "digits/text_digits.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace bigint_detail {

struct ValueAccess {
    // The zero with the flag clear in place of either zero.
    static BigInt plain(BigInt&& x) { return std::move(x.with_plain_zero()); }
    static std::size_t length(const BigInt& x) { return x.digits.size(); }
    // floor(|x| / 10^k), for k below x's cell count.
    static BigInt shifted_down(const BigInt& x, std::size_t k)
    {
        BigInt top;
        top.digits.assign(x.digits.begin() + static_cast<std::ptrdiff_t>(k), x.digits.end());
        return top;
    }
    // floor(|x| / 10^k), for a quotient that fits in T.
    template <class T>
    static T top_digits(const BigInt& x, std::size_t k)
    {
        T v = 0;
        for (std::size_t i = x.digits.size(); i-- > k;)
            v = v * 10 + static_cast<T>(x.digits[i]);
        return v;
    }
    // floor(x / 10) in place, for x of two cells or more.
    static void drop_lowest(BigInt& x) { x.digits.erase(x.digits.begin(), x.digits.begin() + 1); }
#if defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 Wide;
    // |x| for x of at most 38 cells, below 10^38 < 2^127.
    static Wide to_wide(const BigInt& x)
    {
        Wide v = 0;
        for (std::size_t i = x.digits.size(); i-- > 0;)
            v = v * 10 + static_cast<Wide>(x.digits[i]);
        return v;
    }
    // v as a value, in normal form.
    static BigInt from_wide(Wide v)
    {
        constexpr std::uint64_t kTen19 = 10000000000000000000ULL;
        const auto high = static_cast<std::uint64_t>(v / kTen19);
        if (high == 0)
            return static_cast<std::uint64_t>(v);
        BigInt x(high);
        shift_up(x, 19);
        x += static_cast<std::uint64_t>(v % kTen19);
        return x;
    }
#endif
    // x 10^k in place, for x not zero.
    static void shift_up(BigInt& x, std::size_t k)
    {
        const std::vector<std::int32_t> zeros(k, 0);
        x.digits.insert(x.digits.begin(), zeros.begin(), zeros.end());
    }
};

}  // namespace bigint_detail

namespace {

using bigint_detail::ValueAccess;

// floor(sqrt(v)) in 64 bits: the double's root is within one of it for every
// v below 2^64, and the two corrections settle it without an overflow.
std::uint64_t sqrt_64(std::uint64_t v)
{
    auto s = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(v)));
    while (s > 0 && s > v / s)
        --s;
    while (s + 1 <= v / (s + 1))
        ++s;
    return s;
}

#if !defined(__SIZEOF_INT128__)
// a b mod m for a, b < m, by doubling and adding, each step below m and so
// without an overflow.
std::uint64_t multiply_mod(std::uint64_t a, std::uint64_t b, std::uint64_t m)
{
    std::uint64_t r = 0;
    for (int bit = 63; bit >= 0; --bit) {
        r = r >= m - r ? r - (m - r) : r + r;
        if ((b >> bit & 1) != 0)
            r = r >= m - a ? r - (m - a) : r + a;
    }
    return r;
}

// x^e mod m in machine words, for x < m < 2^64, the exponent's bits taken
// from its hexadecimal digits, the most significant first.
std::uint64_t power_mod_64(std::uint64_t x, const std::string& hex, std::uint64_t m)
{
    std::uint64_t r = 1 % m;
    for (char c : hex) {
        const int d = bigint_detail::digit_value(c, true);
        for (int bit = 3; bit >= 0; --bit) {
            r = multiply_mod(r, r, m);
            if ((d >> bit & 1) != 0)
                r = multiply_mod(r, x, m);
        }
    }
    return r;
}
#endif

#if defined(__SIZEOF_INT128__)
using Wide = ValueAccess::Wide;
constexpr std::size_t kWideDigits = 38;  // 10^38 < 2^127
// Odd moduli up to here: Montgomery's multiplication on 64-bit limbs.
constexpr std::size_t kLimbMontgomeryDigits = 1000;

// The double-width product a b as its high and low halves.
void multiply_full(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low)
{
    const Wide p = static_cast<Wide>(a) * b;
    low = static_cast<std::uint64_t>(p);
    high = static_cast<std::uint64_t>(p >> 64);
}

void multiply_full(Wide a, Wide b, Wide& high, Wide& low)
{
    const auto a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
    const auto b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
    const Wide p00 = static_cast<Wide>(a0) * b0, p01 = static_cast<Wide>(a0) * b1;
    const Wide p10 = static_cast<Wide>(a1) * b0, p11 = static_cast<Wide>(a1) * b1;
    const Wide middle = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
    low = (middle << 64) | static_cast<std::uint64_t>(p00);
    high = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
}

unsigned trailing_zeros(std::uint64_t v)
{
    return static_cast<unsigned>(std::countr_zero(v));
}

unsigned trailing_zeros(Wide v)
{
    const auto low = static_cast<std::uint64_t>(v);
    return low != 0 ? trailing_zeros(low) : 64 + trailing_zeros(static_cast<std::uint64_t>(v >> 64));
}

// Montgomery's multiplication (Montgomery 1985) with R = 2^w, w the bits of
// Word, for an odd modulus m: values are kept as x R mod m, and a product
// T < m^2 is reduced as (T + q m) / R with q = -T / m mod R, a value below
// 2m, so one subtraction ends it (the sum may pass R^2 by a carry when m
// exceeds R / 2; the subtraction then wraps to the right value).
template <class Word>
class Montgomery {
public:
    static constexpr int kBits = static_cast<int>(sizeof(Word)) * 8;

    explicit Montgomery(Word m) : m_(m)
    {
        Word inverse = m;  // m m = 1 mod 8; each Newton step doubles the bits
        for (int bits = 3; bits < kBits; bits *= 2)
            inverse *= 2 - m * inverse;
        inverse_ = inverse;
        // R^2 mod m: from 2^(w + 1) mod m (R mod m doubled), log2(w) squares
        // each double the exponent's excess over w: 2^(w + 2^k).
        Word r = static_cast<Word>(0 - m) % m;
        r = r >= m - r ? r - (m - r) : r + r;
        square_ = r;
        for (int k = 1; k < kBits; k *= 2)
            square_ = multiply(square_, square_);
    }
    Word inverse() const { return inverse_; }  // 1 / m mod R
    Word multiply(Word a, Word b) const
    {
        Word high, low, qhigh, qlow;
        multiply_full(a, b, high, low);
        multiply_full(static_cast<Word>(low * -inverse_), m_, qhigh, qlow);
        const Word sum = high + qhigh;
        const Word t = sum + (low != 0 ? 1 : 0);  // low + qlow is 0 or R
        return sum < high || t < sum || t >= m_ ? t - m_ : t;
    }
    Word to_form(Word x) const { return multiply(x, square_); }  // x R mod m, x < m
    Word from_form(Word x) const { return multiply(x, 1); }

private:
    Word m_;
    Word inverse_;
    Word square_ = 0;  // R^2 mod m
};

// x^e mod m for an odd m > 1 and x < m, over the exponent's hexadecimal
// digits with a table of the sixteen powers (four squares and at most one
// product per digit).
template <class Word>
Word power_mod_odd(Word x, const std::string& hex, const Montgomery<Word>& mont)
{
    Word table[16];
    table[0] = mont.to_form(1);
    table[1] = mont.to_form(x);
    for (int k = 2; k < 16; ++k)
        table[k] = mont.multiply(table[k - 1], table[1]);
    Word r = table[bigint_detail::digit_value(hex[0], true)];
    for (std::size_t i = 1; i < hex.size(); ++i) {
        for (int s = 0; s < 4; ++s)
            r = mont.multiply(r, r);
        const int d = bigint_detail::digit_value(hex[i], true);
        if (d != 0)
            r = mont.multiply(r, table[d]);
    }
    return mont.from_form(r);
}

// x^e mod 2^t (mask = 2^t - 1): products wrap, and the low t bits of a
// wrapped product are the true product's.
template <class Word>
Word power_mod_two(Word x, const std::string& hex, Word mask)
{
    Word r = 1;
    for (char c : hex) {
        const int d = bigint_detail::digit_value(c, true);
        for (int bit = 3; bit >= 0; --bit) {
            r *= r;
            if ((d >> bit & 1) != 0)
                r *= x;
        }
    }
    return r & mask;
}

// x^e mod m for m > 1, x < m, e > 0. With m = 2^t o, o odd, the powers mod o
// (Montgomery) and mod 2^t are joined by the Chinese remainder theorem:
// r = r1 + o ((r2 - r1) / o mod 2^t), below o 2^t = m.
template <class Word>
Word power_mod_word(Word x, const std::string& hex, Word m)
{
    const unsigned t = trailing_zeros(m);
    if (t == 0)
        return power_mod_odd(x, hex, Montgomery<Word>(m));
    const Word odd = m >> t;
    const Word mask = static_cast<Word>((static_cast<Word>(1) << t) - 1);
    const Word r2 = power_mod_two(x, hex, mask);
    if (odd == 1)
        return r2;
    const Montgomery<Word> mont(odd);
    const Word r1 = power_mod_odd(static_cast<Word>(x % odd), hex, mont);
    return r1 + odd * ((r2 - r1) * mont.inverse() & mask);
}

// Limbs of 64 bits, the least significant first.
using Limbs = std::vector<std::uint64_t>;

// |x| < 2^(64 n) as n limbs, read from its hexadecimal text.
Limbs limbs_of(const BigInt& x, std::size_t n)
{
    const std::string hex = x.to_string(true);
    Limbs v(n, 0);
    std::size_t end = hex.size();
    for (std::size_t i = 0; end > 0 && i < n; ++i) {
        const std::size_t begin = end > 16 ? end - 16 : 0;
        std::uint64_t limb = 0;
        for (std::size_t k = begin; k < end; ++k)
            limb = limb << 4 | static_cast<std::uint64_t>(bigint_detail::digit_value(hex[k], true));
        v[i] = limb;
        end = begin;
    }
    return v;
}

BigInt value_of(const Limbs& v)
{
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(v.size() * 16);
    for (std::size_t i = v.size(); i-- > 0;)
        for (int shift = 60; shift >= 0; shift -= 4)
            hex.push_back(kHex[v[i] >> shift & 15]);
    return BigInt(hex, 16);
}

// Montgomery's multiplication on n limbs, R = 2^(64 n), for an odd modulus,
// by the coarsely integrated operand scanning (Koc, Acar and Kaliski 1996):
// each of the n rows adds a b_i, then the multiple q m of the modulus that
// clears the lowest limb, and shifts one limb down; the sum stays below 2m.
class LimbMontgomery {
public:
    explicit LimbMontgomery(Limbs m) : m_(std::move(m)), t_(m_.size() + 2)
    {
        std::uint64_t inverse = m_[0];  // as in Montgomery<Word>
        for (int bits = 3; bits < 64; bits *= 2)
            inverse *= 2 - m_[0] * inverse;
        minus_inverse_ = 0 - inverse;
    }
    std::size_t size() const { return m_.size(); }
    // out = a b / R mod m for a, b < m; out may be a or b.
    void multiply(const Limbs& a, const Limbs& b, Limbs& out)
    {
        const std::size_t n = m_.size();
        std::fill(t_.begin(), t_.end(), 0);
        for (std::size_t i = 0; i < n; ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < n; ++j) {
                const Wide s = static_cast<Wide>(a[j]) * b[i] + t_[j] + carry;
                t_[j] = static_cast<std::uint64_t>(s);
                carry = static_cast<std::uint64_t>(s >> 64);
            }
            Wide s = static_cast<Wide>(t_[n]) + carry;
            t_[n] = static_cast<std::uint64_t>(s);
            t_[n + 1] = static_cast<std::uint64_t>(s >> 64);
            const std::uint64_t q = t_[0] * minus_inverse_;
            s = static_cast<Wide>(q) * m_[0] + t_[0];
            carry = static_cast<std::uint64_t>(s >> 64);
            for (std::size_t j = 1; j < n; ++j) {
                s = static_cast<Wide>(q) * m_[j] + t_[j] + carry;
                t_[j - 1] = static_cast<std::uint64_t>(s);
                carry = static_cast<std::uint64_t>(s >> 64);
            }
            s = static_cast<Wide>(t_[n]) + carry;
            t_[n - 1] = static_cast<std::uint64_t>(s);
            t_[n] = t_[n + 1] + static_cast<std::uint64_t>(s >> 64);
        }
        bool subtract = t_[n] != 0;
        if (!subtract) {
            std::size_t j = n;
            while (j-- > 0 && t_[j] == m_[j]) {
            }
            subtract = j == static_cast<std::size_t>(-1) || t_[j] > m_[j];
        }
        out.resize(n);
        std::uint64_t borrow = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const std::uint64_t sub = subtract ? m_[j] : 0;
            const std::uint64_t d = t_[j] - sub - borrow;
            borrow = (t_[j] < sub || t_[j] - sub < borrow) ? 1 : 0;
            out[j] = d;
        }
    }

private:
    Limbs m_;
    Limbs t_;
    std::uint64_t minus_inverse_ = 0;
};

// x^e mod m for an odd m > 1 and 0 <= x < m, e > 0: the operands taken into
// Montgomery's form by the library's product and remainder once, the powers
// by the window of four bits as power_mod_odd.
BigInt power_mod_odd_limbs(const BigInt& x, const std::string& hex, const BigInt& m)
{
    const std::size_t n = (m.to_string(true).size() + 15) / 16;
    LimbMontgomery mont(limbs_of(m, n));
    const BigInt r = pow(BigInt(2), 64 * n) % m;
    Limbs table[16];
    table[0] = limbs_of(r, n);
    table[1] = limbs_of(x * r % m, n);
    for (int k = 2; k < 16; ++k)
        mont.multiply(table[k - 1], table[1], table[k]);
    Limbs acc = table[bigint_detail::digit_value(hex[0], true)];
    for (std::size_t i = 1; i < hex.size(); ++i) {
        for (int s = 0; s < 4; ++s)
            mont.multiply(acc, acc, acc);
        const int d = bigint_detail::digit_value(hex[i], true);
        if (d != 0)
            mont.multiply(acc, table[d], acc);
    }
    Limbs one(n, 0);
    one[0] = 1;
    mont.multiply(acc, one, acc);
    return value_of(acc);
}

// x^e mod m as power_mod_odd_limbs for m = 2^t o, o odd and t < 64: the
// powers mod o and mod 2^t joined as in power_mod_word, the second in one
// word. Returns false (and leaves result) for t >= 64.
bool power_mod_limbs(const BigInt& x, const std::string& hex, const BigInt& m, BigInt& result)
{
    const std::uint64_t low = limbs_of(m, 1)[0];
    if (low == 0)
        return false;
    const unsigned t = trailing_zeros(low);
    if (t == 0) {
        result = power_mod_odd_limbs(x, hex, m);
        return true;
    }
    const BigInt odd = m / (std::uint64_t{1} << t);
    const std::uint64_t mask = (std::uint64_t{1} << t) - 1;
    const std::uint64_t r2 = power_mod_two<std::uint64_t>(limbs_of(x, 1)[0], hex, mask);
    BigInt r1 = power_mod_odd_limbs(x % odd, hex, odd);
    const std::uint64_t odd_low = limbs_of(odd, 1)[0];
    std::uint64_t inverse = odd_low;
    for (int bits = 3; bits < 64; bits *= 2)
        inverse *= 2 - odd_low * inverse;
    const std::uint64_t h = (r2 - limbs_of(r1, 1)[0]) * inverse & mask;
    r1 += odd * h;
    result = ValueAccess::plain(std::move(r1));
    return true;
}

// Binary gcd (Stein; Knuth, TAOCP 4.5.2, Algorithm B) of two values below
// 2^128, not both zero.
Wide gcd_wide(Wide u, Wide v)
{
    if (u == 0 || v == 0)
        return u | v;
    const unsigned shift = trailing_zeros(u | v);
    u >>= trailing_zeros(u);
    do {
        v >>= trailing_zeros(v);
        if (u > v) {
            const Wide w = u;
            u = v;
            v = w;
        }
        v -= u;
    } while (v != 0);
    return u << shift;
}
#endif

}  // namespace

BigInt abs(const BigInt& a)
{
    return a.is_negative() ? -a : a;
}

// Left to right over the bits of the exponent: one square per bit and one
// product by base per set bit, so that every product has base, often short,
// as one factor.
BigInt pow(const BigInt& base, std::uint64_t exponent)
{
    if (exponent == 0)
        return 1;
    BigInt result(base);
    for (int bit = 62 - std::countl_zero(exponent); bit >= 0; --bit) {
        result *= result;
        if ((exponent >> bit & 1) != 0)
            result *= base;
    }
    return ValueAccess::plain(std::move(result));
}

// A modulus below 2^64 in machine words. Otherwise left to right over the
// exponent's hexadecimal digits (a window of four bits): four squares per
// digit and one product by a power of the table, each reduced by the
// division's remainder, so about 1.25 products per bit rather than the 1.5
// of one bit at a time.
BigInt powm(const BigInt& base, const BigInt& exponent, const BigInt& modulus)
{
    if (modulus.is_zero())
        throw std::domain_error("BigInt: powm with a zero modulus");
    if (exponent.sign() < 0)
        throw std::domain_error("BigInt: powm with a negative exponent");
    const BigInt m = abs(modulus);
    BigInt x = base % m;
    if (x.sign() < 0)
        x += m;
#if defined(__SIZEOF_INT128__)
    if (ValueAccess::length(m) <= kWideDigits) {
        const Wide w = ValueAccess::to_wide(m);
        if (w == 1 || exponent.is_zero())
            return w == 1 ? 0 : 1;
        const std::string hex = exponent.to_string(true);
        if (static_cast<std::uint64_t>(w >> 64) == 0)
            return power_mod_word(static_cast<std::uint64_t>(ValueAccess::to_wide(x)), hex,
                                  static_cast<std::uint64_t>(w));
        return ValueAccess::from_wide(power_mod_word(ValueAccess::to_wide(x), hex, w));
    }
#else
    if (m.fits_uint64())
        return power_mod_64(x.to_uint64(), exponent.to_string(true), m.to_uint64());
#endif
    BigInt one(1);
    one %= m;
    if (exponent.is_zero())
        return one;
#if defined(__SIZEOF_INT128__)
    if (BigInt result; ValueAccess::length(m) <= kLimbMontgomeryDigits &&
                       power_mod_limbs(x, exponent.to_string(true), m, result))
        return result;
#endif
    BigInt table[16];
    table[0] = one;
    table[1] = x;
    for (int k = 2; k < 16; ++k) {
        table[k] = table[k - 1] * x;
        table[k].modulo(m);
    }
    const std::string hex = exponent.to_string(true);
    BigInt result = table[bigint_detail::digit_value(hex[0], true)];
    for (std::size_t i = 1; i < hex.size(); ++i) {
        for (int s = 0; s < 4; ++s) {
            result *= result;
            result.modulo(m);
        }
        const int d = bigint_detail::digit_value(hex[i], true);
        if (d != 0) {
            result *= table[d];
            result.modulo(m);
        }
    }
    return ValueAccess::plain(std::move(result));
}

namespace {

// Lehmer's algorithm (Knuth, TAOCP 4.5.2, Algorithm L) on the leading kLead
// decimal digits: Euclid's steps on x^ = floor(x / 10^k) and y^ =
// floor(y / 10^k) run in machine words (Signed) for as long as the
// quotients of (x^ + A) / (y^ + C) and (x^ + B) / (y^ + D) agree, which
// makes each the quotient the full values would give; the cofactors then take
// x and y about kLead / 2 digits down in four products by words and two
// sums, in place of some kLead long divisions. A step that agrees on no
// quotient is one division. The steps also stop before a quotient or a
// cofactor passes 10^18, so that the cofactors are 64-bit words and q C
// fits in Signed. x >= y > 0 throughout; ends once y has at most stop
// digits (stop >= kLead).
template <class Signed, std::size_t kLead>
void lehmer(BigInt& x, BigInt& y, std::size_t stop)
{
    constexpr Signed kBound = 1000000000000000000;  // 10^18
    while (ValueAccess::length(y) > stop) {
        const std::size_t n = ValueAccess::length(x);
        if (n - ValueAccess::length(y) > kLead / 2) {  // a long quotient: one division
            x.modulo(y);
            swap(x, y);
            continue;
        }
        Signed xh = ValueAccess::top_digits<Signed>(x, n - kLead);
        Signed yh = ValueAccess::top_digits<Signed>(y, n - kLead);
        Signed a = 1, b = 0, c = 0, d = 1;
        while (yh + c > 0 && yh + d > 0) {
            const Signed q = (xh + a) / (yh + c);
            if (q != (xh + b) / (yh + d) || q > kBound)
                break;
            const Signed next_c = a - q * c, next_d = b - q * d;
            if (next_c > kBound || next_c < -kBound || next_d > kBound || next_d < -kBound)
                break;
            a = c;
            c = next_c;
            b = d;
            d = next_d;
            const Signed t = xh - q * yh;
            xh = yh;
            yh = t;
        }
        if (b == 0) {
            x.modulo(y);
            swap(x, y);
            continue;
        }
        const auto word = [](Signed v) { return static_cast<std::int64_t>(v); };
        BigInt next_x = x * word(a) + y * word(b);
        y = x * word(c) + y * word(d);
        x = std::move(next_x);
    }
}

}  // namespace

// Both of at most 38 digits: the binary gcd in 128 bits. Otherwise Lehmer's
// steps on the leading 36 digits while y is longer, then one division and
// the binary gcd (without 128-bit words: 18 leading digits, then Euclid's
// steps down to 64 bits).
BigInt gcd(const BigInt& a, const BigInt& b)
{
    BigInt x = abs(a), y = abs(b);
#if defined(__SIZEOF_INT128__)
    if (ValueAccess::length(x) <= kWideDigits && ValueAccess::length(y) <= kWideDigits)
        return ValueAccess::from_wide(gcd_wide(ValueAccess::to_wide(x), ValueAccess::to_wide(y)));
#endif
    if (x < y)
        swap(x, y);
#if defined(__SIZEOF_INT128__)
    __extension__ typedef __int128 Signed;
    if (!y.is_zero())
        lehmer<Signed, 36>(x, y, kWideDigits);
    while (!y.is_zero()) {
        if (ValueAccess::length(x) <= kWideDigits)
            return ValueAccess::from_wide(gcd_wide(ValueAccess::to_wide(x), ValueAccess::to_wide(y)));
#else
    if (!y.is_zero())
        lehmer<std::int64_t, 18>(x, y, 19);
    while (!y.is_zero()) {
        if (x.fits_uint64())
            return std::gcd(x.to_uint64(), y.to_uint64());
#endif
        x.modulo(y);
        swap(x, y);
    }
    return ValueAccess::plain(std::move(x));
}

// Newton's iteration from an approximation of half the precision, found the
// same way (Zimmermann's recursive square root has the same shape): with n
// the digits of a and t = floor(a / 10^2k), s = floor(sqrt(t)) gives
// x0 = (s + 1) 10^k > sqrt(a) with x0 - sqrt(a) <= 10^k. One step
// floor((x0 + floor(a / x0)) / 2) is at least floor(sqrt(a)) (the means'
// inequality) and exceeds sqrt(a) by at most 10^2k / (2 sqrt(a)); with
// k = floor((n - 1) / 4) - 1 that is below 1/200, so the step lands on
// floor(sqrt(a)) or one above it, which one square decides.
BigInt sqrt(const BigInt& a)
{
    if (a.sign() < 0)
        throw std::domain_error("BigInt: square root of a negative value");
    if (a.fits_uint64())
        return sqrt_64(a.to_uint64());
    const std::size_t n = ValueAccess::length(a);
#if defined(__SIZEOF_INT128__)
    if (n <= kWideDigits) {
        // The long double's root, one Newton step in integers (which leaves
        // it within one of the root whatever the float's precision), then the
        // last unit by squares: s < 2^64, so (s + 1)^2 fits.
        const Wide v = ValueAccess::to_wide(a);
        auto s = static_cast<Wide>(std::sqrt(static_cast<long double>(v)));
        s = (s + v / s) / 2;
        while (s * s > v)
            --s;
        while ((s + 1) * (s + 1) <= v)
            ++s;
        return ValueAccess::from_wide(s);
    }
#endif
    const std::size_t k = (n - 1) / 4 - 1;  // n >= 20, so k >= 3
    BigInt x = sqrt(ValueAccess::shifted_down(a, 2 * k));
    ++x;
    ValueAccess::shift_up(x, k);
    x += a / x;
    x *= 5;  // floor(x / 2) = floor(5 x / 10): a pass by one digit, no division
    ValueAccess::drop_lowest(x);
    if (x * x > a)
        --x;
    return x;
}
