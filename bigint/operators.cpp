// The value interface: operators that return new values, 64-bit assignment,
// text as a string and from a stream, and the hash. Everything here is built
// on the in-place operations and keeps their rules; nothing here touches
// the fields but assign, negation and the hash.
#include "bigint.h"

#include <cstdio>
#include <cstdlib>
#include <istream>
#include <sstream>
#include <string_view>

namespace {

[[noreturn]] void division_by_zero()
{
    std::fputs("BigInt: division by zero\n", stderr);
    std::abort();
}

BigInt copy_of(const BigInt& a)
{
    BigInt c;
    c = a;
    return c;
}

}  // namespace

BigInt& BigInt::operator=(BigInt&& other) noexcept
{
    if (&other != this) {
        digits = std::move(other.digits);
        other.digits.clear();
        negative = other.negative;
    }
    return *this;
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

std::string BigInt::to_string(bool hex) const
{
    std::ostringstream text;
    print(text, hex);
    return std::move(text).str();
}

std::istream& operator>>(std::istream& stream, BigInt& value)
{
    std::string token;
    if (stream >> token && !value.parse(std::move(token), false))
        stream.setstate(std::ios_base::failbit);
    return stream;
}

BigInt operator+(BigInt&& a, const BigInt& b)
{
    a += b;
    return std::move(a);
}

BigInt operator+(const BigInt& a, const BigInt& b)
{
    return copy_of(a) + b;
}

BigInt operator-(BigInt&& a, const BigInt& b)
{
    a -= b;
    return std::move(a);
}

BigInt operator-(const BigInt& a, const BigInt& b)
{
    return copy_of(a) - b;
}

BigInt operator*(BigInt&& a, const BigInt& b)
{
    a *= b;
    return std::move(a);
}

BigInt operator*(const BigInt& a, const BigInt& b)
{
    return copy_of(a) * b;
}

BigInt operator-(BigInt&& a)
{
    a.negative = !a.negative;  // what a *= -1 would leave, without the pass over the cells
    return std::move(a);
}

BigInt operator-(const BigInt& a)
{
    return -copy_of(a);
}

BigInt operator/(BigInt&& a, const BigInt& b)
{
    BigInt remainder;
    if (!a.divide(b, remainder))
        division_by_zero();
    return std::move(a);
}

BigInt operator/(const BigInt& a, const BigInt& b)
{
    return copy_of(a) / b;
}

BigInt operator%(BigInt&& a, const BigInt& b)
{
    if (!a.modulo(b))
        division_by_zero();
    return std::move(a);
}

BigInt operator%(const BigInt& a, const BigInt& b)
{
    return copy_of(a) % b;
}

std::weak_ordering operator<=>(const BigInt& a, const BigInt& b)
{
    // -1, 0 or 1 by value; a zero counts as 0 whatever its flag.
    const auto sign = [](const BigInt& x) { return x.is_zero_magnitude() ? 0 : x.negative ? -1 : 1; };
    const int s = sign(a);
    if (s != sign(b))
        return s <=> sign(b);
    if (s == 0)
        return std::weak_ordering::equivalent;
    // Equal signs, neither zero: the order of the magnitudes, reversed below 0.
    std::weak_ordering by_magnitude = std::weak_ordering::equivalent;
    if (a.greater_magnitude(b, false))
        by_magnitude = std::weak_ordering::greater;
    else if (b.greater_magnitude(a, false))
        by_magnitude = std::weak_ordering::less;
    return s > 0 ? by_magnitude : 0 <=> by_magnitude;
}

std::size_t std::hash<BigInt>::operator()(const BigInt& value) const noexcept
{
    const std::string_view bytes(reinterpret_cast<const char*>(value.digits.data()),
                                 value.digits.size() * sizeof(std::int32_t));
    const std::size_t h = std::hash<std::string_view>{}(bytes);
    return value.negative ? ~h : h;
}
