// The value layer: constructors, operators that return new values, checked
// conversions, order and hash, and the streams. Everything here is built on
// the in-place operations and keeps their results; what it adds is that a
// zero result has the flag clear and that misuse throws.
#include "bigint.h"
#include "digits/text_digits.h"

#include <cstddef>
#include <istream>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string_view>

namespace {

[[noreturn]] void division_by_zero()
{
    throw std::domain_error("BigInt: division by zero");
}

// The magnitude of normal-form cells as a 64-bit value, when it fits.
template <class Cells>
bool magnitude_64(const Cells& d, std::uint64_t& v)
{
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    if (d.size() > 20)
        return false;
    v = 0;
    for (std::size_t i = d.size(); i-- > 0;) {
        const auto c = static_cast<std::uint64_t>(d[i]);
        if (v > (kMax - c) / 10)
            return false;
        v = v * 10 + c;
    }
    return true;
}

constexpr std::uint64_t kInt64Limit = std::uint64_t{1} << 63;  // |INT64_MIN|

}  // namespace

// --- Construction ---------------------------------------------------------------

BigInt::BigInt(std::string_view text, int base)
{
    if (base != 10 && base != 16)
        throw std::invalid_argument("BigInt: base " + std::to_string(base) + " (10 or 16 only)");
    if (!parse(std::string(text), base == 16))
        throw std::invalid_argument("BigInt: not an integer in base " + std::to_string(base) + ": \""
                                    + std::string(text.substr(0, 40))
                                    + (text.size() > 40 ? "...\"" : "\""));
    with_plain_zero();
}

bool BigInt::assign(std::uint64_t v)
{
    digits.clear();
    negative = false;
    do {
        digits.push_back(static_cast<std::int32_t>(v % 10));
        v /= 10;
    } while (v != 0);
    return true;
}

bool BigInt::assign(std::int64_t v)
{
    // The magnitude in unsigned arithmetic: INT64_MIN's has no signed form.
    const std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    assign(m);
    negative = v < 0;
    return true;
}

// --- Queries --------------------------------------------------------------------

bool BigInt::fits_uint64() const
{
    std::uint64_t m;
    return magnitude_64(digits, m) && (!negative || m == 0);
}

bool BigInt::fits_int64() const
{
    std::uint64_t m;
    return magnitude_64(digits, m) && (negative ? m <= kInt64Limit : m < kInt64Limit);
}

std::uint64_t BigInt::to_uint64() const
{
    std::uint64_t m;
    if (!magnitude_64(digits, m) || (negative && m != 0))
        throw std::range_error("BigInt: " + to_string() + " does not fit a uint64_t");
    return m;
}

std::int64_t BigInt::to_int64() const
{
    std::uint64_t m;
    if (!magnitude_64(digits, m) || m > (negative ? kInt64Limit : kInt64Limit - 1))
        throw std::range_error("BigInt: " + to_string() + " does not fit an int64_t");
    // -m in two's complement, INT64_MIN included, without a signed overflow.
    return negative ? static_cast<std::int64_t>(0 - m) : static_cast<std::int64_t>(m);
}

// --- Arithmetic -----------------------------------------------------------------

BigInt& BigInt::operator++()
{
    return *this += BigInt(1);
}

BigInt& BigInt::operator--()
{
    return *this -= BigInt(1);
}

BigInt BigInt::operator++(int)
{
    BigInt before(*this);
    ++*this;
    return before;
}

BigInt BigInt::operator--(int)
{
    BigInt before(*this);
    --*this;
    return before;
}

BigInt& BigInt::operator/=(const BigInt& divisor)
{
    if (!quotient_into(*this, divisor, *this))
        division_by_zero();
    return with_plain_zero();
}

BigInt& BigInt::operator%=(const BigInt& divisor)
{
    if (!modulo(divisor))
        division_by_zero();
    return with_plain_zero();
}

BigInt operator+(const BigInt& a, const BigInt& b)
{
    BigInt sum;
    sum.set_sum(a, b, b.negative);
    sum.with_plain_zero();
    return sum;  // named: returned in place
}

BigInt operator-(const BigInt& a, const BigInt& b)
{
    BigInt difference;
    difference.set_sum(a, b, !b.negative);
    difference.with_plain_zero();
    return difference;  // named: returned in place
}

BigInt operator+(BigInt&& a, const BigInt& b)
{
    a += b;
    return std::move(a.with_plain_zero());
}

BigInt operator-(BigInt&& a, const BigInt& b)
{
    a -= b;
    return std::move(a.with_plain_zero());
}

// operator* is in multiply.cpp, beside the short products it calls first.

BigInt operator/(const BigInt& a, const BigInt& b)
{
    BigInt quotient;
    if (!BigInt::quotient_into(a, b, quotient))
        division_by_zero();
    quotient.with_plain_zero();
    return quotient;  // named: returned in place
}

BigInt operator%(const BigInt& a, const BigInt& b)
{
    BigInt remainder;
    if (!BigInt::remainder_into(a, b, remainder))
        division_by_zero();
    remainder.with_plain_zero();
    return remainder;  // named: returned in place
}

BigInt operator-(BigInt&& a)
{
    a.negative = !a.negative;  // what a *= -1 would leave, without the pass over the cells
    return std::move(a.with_plain_zero());
}

BigInt operator-(const BigInt& a)
{
    return -BigInt(a);
}

// --- Order and hash -------------------------------------------------------------

std::size_t std::hash<BigInt>::operator()(const BigInt& value) const noexcept
{
    const std::string_view bytes(reinterpret_cast<const char*>(value.digits.data()),
                                 value.digits.size() * sizeof(std::int32_t));
    const std::size_t h = std::hash<std::string_view>{}(bytes);
    return value.negative ? ~h : h;
}

// --- Streams --------------------------------------------------------------------

namespace {

// The value of c as a digit of base 8, 10 or 16; above 15 for any other
// character.
int digit_of(char c, int base)
{
    const int v = bigint_detail::digit_value(c, base == 16);
    return v < 0 ? 99 : v;
}

// Octal digits of the magnitude written in `hex` (no sign, no leading zero):
// the bits regrouped by three from the least significant end.
std::string octal_of_hex(std::string_view hex)
{
    std::string octal;
    octal.reserve(hex.size() * 4 / 3 + 1);
    unsigned bits = 0;
    int held = 0;
    for (std::size_t i = hex.size(); i-- > 0;) {
        bits |= static_cast<unsigned>(digit_of(hex[i], 16)) << held;
        held += 4;
        for (; held >= 3; held -= 3, bits >>= 3)
            octal.push_back(static_cast<char>('0' + (bits & 7)));
    }
    if (held > 0)
        octal.push_back(static_cast<char>('0' + bits));
    while (octal.size() > 1 && octal.back() == '0')
        octal.pop_back();
    return {octal.rbegin(), octal.rend()};
}

// The hexadecimal digits of the octal text `octal`, most significant first.
std::string hex_of_octal(std::string_view octal)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(octal.size() * 3 / 4 + 1);
    unsigned bits = 0;
    int held = 0;
    for (std::size_t i = octal.size(); i-- > 0;) {
        bits |= static_cast<unsigned>(octal[i] - '0') << held;
        held += 3;
        if (held >= 4) {
            hex.push_back(kDigits[bits & 15]);
            bits >>= 4;
            held -= 4;
        }
    }
    if (held > 0)
        hex.push_back(kDigits[bits & 15]);
    return {hex.rbegin(), hex.rend()};
}

}  // namespace

std::ostream& operator<<(std::ostream& stream, const BigInt& value)
{
    stream.width(0);
    value.print(stream, false);
    return stream;
}

std::ostream& operator<<(std::ostream& stream, FormattedBigInt shown)
{
    using std::ios_base;
    const BigInt& value = shown.value;
    const ios_base::fmtflags flags = stream.flags();
    const ios_base::fmtflags base = flags & ios_base::basefield;
    const bool decimal = base != ios_base::hex && base != ios_base::oct;
    if (stream.width() == 0 && decimal && (flags & ios_base::showpos) == 0) {
        value.print(stream, false);
        return stream;
    }
    std::string digits = value.to_string(!decimal);
    std::string head;  // the sign and the base
    if (digits[0] == '-') {
        head = "-";
        digits.erase(0, 1);
    } else if (decimal && (flags & ios_base::showpos) != 0) {
        head = "+";
    }
    const bool upper = (flags & ios_base::uppercase) != 0;
    if (base == ios_base::hex && !upper) {
        for (char& c : digits)
            if (c >= 'A' && c <= 'F')
                c = static_cast<char>(c - 'A' + 'a');
    } else if (base == ios_base::oct) {
        digits = octal_of_hex(digits);
    }
    if ((flags & ios_base::showbase) != 0 && !value.is_zero()) {
        if (base == ios_base::hex)
            head += upper ? "0X" : "0x";
        else if (base == ios_base::oct)
            digits.insert(0, 1, '0');  // a digit: the fill of std::internal goes before it
    }
    const std::streamsize width = stream.width(0);
    const std::size_t length = head.size() + digits.size();
    std::string text;
    if (width > 0 && static_cast<std::size_t>(width) > length) {
        const std::string fill(static_cast<std::size_t>(width) - length, stream.fill());
        switch (flags & ios_base::adjustfield) {
        case ios_base::left: text = head + digits + fill; break;
        case ios_base::internal: text = head + fill + digits; break;
        default: text = fill + head + digits; break;
        }
    } else {
        text = head + digits;
    }
    return stream.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::istream& operator>>(std::istream& stream, BigInt& value)
{
    using std::ios_base;
    using Traits = std::istream::traits_type;
    const std::istream::sentry ready(stream);  // skips white space unless noskipws
    if (!ready)
        return stream;
    std::streambuf& in = *stream.rdbuf();
    ios_base::iostate state = ios_base::goodbit;
    int base = 10;
    switch (stream.flags() & ios_base::basefield) {
    case ios_base::hex: base = 16; break;
    case ios_base::oct: base = 8; break;
    case ios_base::dec: break;
    default: base = 0; break;  // by the prefix, as for a literal
    }

    Traits::int_type c = in.sgetc();
    bool minus = false;
    if (c == '+' || c == '-') {
        minus = c == '-';
        c = in.snextc();
    }
    std::string digits;
    if ((base == 16 || base == 0) && c == '0') {
        digits.push_back('0');
        c = in.snextc();
        if (c == 'x' || c == 'X') {  // a prefix, which digits must follow
            digits.clear();
            base = 16;
            c = in.snextc();
        } else if (base == 0) {
            base = 8;
        }
    }
    if (base == 0)
        base = 10;
    while (!Traits::eq_int_type(c, Traits::eof()) && digit_of(Traits::to_char_type(c), base) < base) {
        digits.push_back(Traits::to_char_type(c));
        c = in.snextc();
    }
    if (Traits::eq_int_type(c, Traits::eof()))
        state |= ios_base::eofbit;
    if (digits.empty()) {
        state |= ios_base::failbit;
    } else {
        BigInt read;
        read.parse(base == 8 ? hex_of_octal(digits) : std::move(digits), base != 10);
        value = minus ? -std::move(read) : std::move(read);
    }
    stream.setstate(state);
    return stream;
}
