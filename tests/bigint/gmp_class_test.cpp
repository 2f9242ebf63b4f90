// A program written as a user of GMP's C++ class writes it, instantiated for
// mpz_class and for BigInt: copies, auto, containers, mixed integers, % for
// divisibility, formatted stream output (BigInt's through formatted()) and
// input, and the number theory.
// Both must print the same text. Built with the project's warnings
// (-Wall -Wextra -Wpedantic -Wshadow -Wconversion).
#include "bigint.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Stream output as the standard integer output does it: mpz_class's <<, and
// BigInt's through formatted() (its plain << is decimal whatever the flags).
const mpz_class& shown(const mpz_class& x) { return x; }
FormattedBigInt shown(const BigInt& x) { return formatted(x); }

template <class Z>
std::string everyday()
{
    std::ostringstream out;
    Z f = 1;
    for (int i = 2; i <= 60; ++i)
        f *= i;
    auto g = f;  // a copy
    g += 1;
    const Z h = f * g - 3;
    std::vector<Z> values = {f, g, h, Z(-7), Z(0), Z(12345)};
    std::vector<Z> more = values;
    more.push_back(f / 7);
    more.push_back(-f % 1000003);
    more.push_back(h / -f);
    std::sort(more.begin(), more.end());
    for (const Z& x : more)
        out << x << ' ';
    out << '\n';
    const std::set<Z> distinct(more.begin(), more.end());
    out << distinct.size() << ' ' << (values.size() + 3 == more.size()) << '\n';

    // Residues as keys, divisibility by %, comparisons with integers.
    std::map<Z, int> residues;
    for (int i = -20; i <= 20; ++i)
        ++residues[Z(i) % 7];
    for (const auto& [r, n] : residues)
        out << r << ':' << n << ' ';
    int divisors = 0;
    for (int d = 1; d <= 100; ++d)
        if (f % d == 0)
            ++divisors;
    const Z m = -f;
    out << divisors << ' ' << (m % 6 == 0) << (m % 61 == 0) << (f > 5) << (0 < f) << (f != g)
        << (Z(0) == 0) << (-Z(0) == 0) << (Z(-6) % 3 == Z(0)) << '\n';
    out << Z(-17) / 5 << ' ' << Z(-17) % 5 << ' ' << Z(17) / -5 << ' ' << Z(17) % -5 << '\n';

    // Formatted output.
    const Z minus = -255, octal = 511, left = -42, seven = 7;
    out << std::hex << shown(f) << ' ' << std::showbase << std::uppercase << shown(g) << ' '
        << shown(minus) << std::dec << std::noshowbase << std::nouppercase << '\n';
    out << std::oct << shown(octal) << std::dec << ' ' << std::setw(20) << std::setfill('.')
        << shown(left) << std::left << std::setw(8) << shown(seven) << '|' << std::right
        << std::setfill(' ') << '\n';

    // Formatted input.
    std::istringstream in("123456789012345678901234567890 -77 5 1f");
    Z a, b, c, d;
    in >> a >> b >> c >> std::hex >> d;
    out << a + b + c + d << '\n';

    // Pairs, optionals, swap, the number theory.
    std::pair p{f, 1};
    std::optional<Z> o = g;
    out << p.first / p.second - *o << ' ';
    using std::swap;
    swap(a, b);
    const Z gf = gcd(f, g * 6), gf2 = gcd(f * 35, Z(-1001));
    const Z root = sqrt(f), diff = abs(b - a);
    out << a << ' ' << b << ' ' << diff << ' ' << gf << ' ' << gf2 << ' ' << root << '\n';
    return out.str();
}

}  // namespace

TEST(GmpClass, TheSameProgramPrintsTheSame)
{
    EXPECT_EQ(everyday<BigInt>(), everyday<mpz_class>());
}

// The one thing GMP's class cannot do: survive a zero divisor.
TEST(GmpClass, ADivisionByZeroIsCaught)
{
    const BigInt n = 42;
    const BigInt zero = n - n;
    std::string caught;
    try {
        const BigInt q = n / zero;
        caught = q.to_string();
    } catch (const std::domain_error& e) {
        caught = e.what();
    }
    EXPECT_EQ(caught, "BigInt: division by zero");
    EXPECT_EQ(n, 42);
}
