// Uses the library through its one public header, by both of its names: a
// product and a division in place, then the value operators, checked against
// values worked out by hand. Exit status 0 when all hold; what failed goes to
// standard error.
#include <bigint/bigint.h>
#include <bigint.h>  // the name the first packages installed it as

// The library's private headers stay out of its users' include path.
#if __has_include(<isa.h>) || __has_include(<tuning.h>) || __has_include(<products.h>) \
    || __has_include(<bigint/isa.h>)
#error "a private header of the library is visible to its users"
#endif

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

BigInt from(const std::string& text)
{
    BigInt x;
    if (!x.parse(text, false))
        std::cerr << "refused: " << text << '\n';
    return x;
}

std::string text_of(const BigInt& x)
{
    std::ostringstream out;
    out << x;
    return out.str();
}

bool expect(const std::string& what, const BigInt& got, const std::string& want)
{
    const std::string text = text_of(got);
    if (text == want)
        return true;
    std::cerr << what << ": got " << text << ", expected " << want << '\n';
    return false;
}

// As a user of GMP's C++ class writes it: copies, auto, containers, mixed
// integers, % for divisibility, hexadecimal output, a division by zero
// caught. 25! = 15511210043330985984000000 = 0xcd4a0619fb0907bc00000, which
// every d in 1..30 but 29 divides.
bool as_with_gmp_class()
{
    BigInt f = 1;
    for (int i = 2; i <= 25; ++i)
        f *= i;
    auto g = f;
    g += 1;
    std::vector<BigInt> values{g, f, -f, 0, 7, -f % 7};
    std::sort(values.begin(), values.end());
    const std::set<BigInt> ordered(values.begin(), values.end());
    const std::unordered_set<BigInt> hashed(values.begin(), values.end());
    int divisors = 0;
    for (int d = 1; d <= 30; ++d)
        if (f % d == 0)
            ++divisors;
    std::ostringstream out;
    out << values.front() << ' ' << values.back() << ' ' << ordered.size() << hashed.size() << ' '
        << divisors << ' ' << (-f % 7 == 0) << (f > 5) << (f / 1000000 == 15511210043330985984ULL)
        << ' ' << std::hex << std::showbase << formatted(f) << std::dec << ' ';
    try {
        out << f / (g - f - 1);
    } catch (const std::domain_error& e) {
        out << e.what();
    }
    const std::string want = "-15511210043330985984000000 15511210043330985984000001 55 29 111 "
                             "0xcd4a0619fb0907bc00000 BigInt: division by zero";
    if (out.str() == want)
        return true;
    std::cerr << "as with GMP's class: got \"" << out.str() << "\", expected \"" << want << "\"\n";
    return false;
}

}  // namespace

int main()
{
    // (10^20 - 1)(10^20 + 1) = 10^40 - 1.
    BigInt product = from("99999999999999999999");
    product *= from("100000000000000000001");
    bool ok = expect("product", product, std::string(40, '9'));

    // 10^40 - 1 = 7 * 1428571428571428571428571428571428571428 + 3.
    BigInt quotient = from(std::string(40, '9'));
    BigInt remainder;
    ok = quotient.divide(from("-7"), remainder) && ok;
    ok = expect("quotient", quotient, "-1428571428571428571428571428571428571428") && ok;
    ok = expect("remainder", remainder, "3") && ok;

    // The value operators, a value from 64 bits and one read from a stream:
    // (2^64 - 1)^2 = 340282366920938463426481119284349108225, whose quotient by
    // -10^20 truncates to -3402823669209384634 and leaves 26481119284349108225.
    BigInt m;
    m.assign(UINT64_MAX);
    BigInt divisor;
    std::istringstream("-100000000000000000000") >> divisor;
    const BigInt square = m * m;
    ok = expect("square", square, "340282366920938463426481119284349108225") && ok;
    ok = expect("operator /", square / divisor, "-3402823669209384634") && ok;
    ok = expect("operator %", square % divisor, "26481119284349108225") && ok;
    ok = expect("operator -", -(square - m * m + divisor), "100000000000000000000") && ok;
    if (!(divisor < square && square > m && (square <=> m * m) == 0
          && (m * m).to_string(true) == "FFFFFFFFFFFFFFFE0000000000000001")) {
        std::cerr << "order or hexadecimal text of the square wrong\n";
        ok = false;
    }

    ok = as_with_gmp_class() && ok;
    return ok ? 0 : 1;
}
