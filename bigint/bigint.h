// BigInt: a signed integer of unbounded size in sign-and-magnitude form, with
// the operations of a built-in integer type.
//
// Representation:
//  - `negative` is the sign flag; `digits` holds one decimal digit per 32-bit
//    cell, least significant first, so the value is (-1 if negative) times the
//    sum of digits[i] * 10^i.
//  - Normal form: at least one cell, every cell in 0..9, no 0 cell on top
//    except the single cell of zero. Every operation that sets a value leaves
//    normal form behind.
//  - Inside an operation cells may leave 0..9 (negative after cell-by-cell
//    subtraction, large after addition or multiplication); one normalize at
//    the end of the operation settles every carry and borrow.
//  - A default-constructed or moved-from object holds zero (flag clear). An
//    unset state would allow only destruction and assignment, which a zero
//    allows too with the same results, so the program's objects, made where
//    first needed and given a value at once, behave as before; a zero needs
//    no check in any operation, and with the cells inside the object it
//    takes no allocation.
//
// Two layers share the representation:
//  - The in-place operations (assign, parse, +=, -=, *=, divide, modulo, ==,
//    greater_magnitude, ...) change their receiver and only read the other
//    operand, which may be the receiver itself unless a line below says
//    otherwise. A caller error is answered by a false result that leaves
//    everything unchanged; they throw nothing but std::bad_alloc.
//  - The value layer (constructors, a + b, a / b, a % b, -a, /=, %=, ++, --,
//    abs, pow, ...) returns new values as a built-in integer does and reports
//    misuse with an exception: std::invalid_argument for text it cannot read,
//    std::domain_error for a zero divisor or a root of a negative value,
//    std::range_error for a value that does not fit a 64-bit integer. The
//    operands of a call that throws are unchanged.
//
// Threads: any number of threads may use the library at once, each changing
// its own objects and all reading shared ones (the operand of any operation,
// any const member) that no thread changes meanwhile; no call races with
// another. What the library shares inside is synchronized: the shelf of
// released blocks and the transforms' tables of roots are locked, the
// hexadecimal conversions' powers are kept per thread, counters are atomic.
// By default every operation runs on its caller's thread alone. A user may let
// long products and squares (from about 2 10^5 digits), and the long divisions
// and hexadecimal conversions built on them, use several threads: for the
// whole process with bigint::set_thread_count(n), or for the calling thread
// while a bigint::ThreadScope lives (below). The extra threads come from a
// pool that the library starts on first use and joins at exit; results are
// the same for every count, and an exception in a helper thread (such as
// std::bad_alloc) reaches the caller.
//
// The two zeros. A zero may carry either sign. The in-place operations never
// clear the flag of a zero magnitude on their own: "-0" parses to the negative
// zero, (-7) *= 0 and 0 *= -7 give it, and so do divide and modulo for a
// remainder 0 of a negative dividend. Every constructor and every operation of
// the value layer yields a zero with the flag clear, so code that stays with
// the value layer (and +=, -=, ++, --, which clear the flag of a zero sum of
// values that are not the negative zero) never meets the negative zero:
// (-6) % 3 == 0 and -BigInt(0) == 0 hold. Where it does meet it, the order is
// total and strict: == (same flag, same cells), <=> (by value, the negative
// zero just below the zero) and std::hash (flag and cells) agree, so the
// negative zero is a distinct key of ordered and unordered containers alike,
// and is_zero(), sign() and operator bool treat it as zero.
#ifndef BIGINT_BIGINT_H
#define BIGINT_BIGINT_H

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iosfwd>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace bigint_detail {

// The cells of a value: a growable sequence of 32-bit cells with the part of
// std::vector's interface that the library uses. Up to kInlineCells cells
// live inside the object, so a value of up to that many digits is made,
// copied, moved and destroyed without the allocator; a longer sequence lives
// in a block of the cell store (cell_store.cpp), which the sequence keeps
// when it shrinks again. Cells made without a value (resize without one) are
// left unset: a product's accumulator grows that way and writes every cell
// itself. A move leaves its source empty; a move from an inline sequence
// copies its cells into the receiver's own storage. Released blocks of
// 64 KiB to 128 MiB stay on the store's shelf for the next request of their
// size, up to 256 MiB in all: after its numbers are gone a process may keep
// that much resident (166 MB above its start after one 10^7-digit product).
class Cells {
public:
    using value_type = std::int32_t;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = std::int32_t&;
    using const_reference = const std::int32_t&;
    using pointer = std::int32_t*;
    using const_pointer = const std::int32_t*;
    using iterator = std::int32_t*;
    using const_iterator = const std::int32_t*;

    // 64: a sum of up to 63 cells is written by the short kernels
    // (cells/kernels.h), which need that much storage on every side.
    static constexpr std::size_t kInlineCells = 64;

    Cells() noexcept = default;
    Cells(const Cells& other) { assign(other.begin(), other.end()); }
    Cells(Cells&& other) noexcept { take(other); }
    Cells& operator=(const Cells& other)
    {
        if (&other != this)
            assign(other.begin(), other.end());
        return *this;
    }
    Cells& operator=(Cells&& other) noexcept
    {
        if (&other != this)
            take(other);
        return *this;
    }
    ~Cells()
    {
        if (!is_inline())
            release();
    }

    std::size_t size() const noexcept { return size_; }
    std::size_t capacity() const noexcept { return capacity_; }
    bool empty() const noexcept { return size_ == 0; }
    bool is_inline() const noexcept { return data_ == local_; }
    std::int32_t* data() noexcept { return data_; }
    const std::int32_t* data() const noexcept { return data_; }
    iterator begin() noexcept { return data_; }
    iterator end() noexcept { return data_ + size_; }
    const_iterator begin() const noexcept { return data_; }
    const_iterator end() const noexcept { return data_ + size_; }
    std::int32_t& operator[](std::size_t i) noexcept { return data_[i]; }
    const std::int32_t& operator[](std::size_t i) const noexcept { return data_[i]; }
    std::int32_t& front() noexcept { return data_[0]; }
    const std::int32_t& front() const noexcept { return data_[0]; }
    std::int32_t& back() noexcept { return data_[size_ - 1]; }
    const std::int32_t& back() const noexcept { return data_[size_ - 1]; }

    void clear() noexcept { size_ = 0; }
    void reserve(std::size_t n)
    {
        if (n > capacity_)
            reallocate(n);
    }
    // New cells unset.
    void resize(std::size_t n)
    {
        if (n > capacity_)
            grow(n);
        size_ = n;
    }
    void resize(std::size_t n, std::int32_t value)
    {
        const std::size_t old = size_;
        resize(n);
        for (std::size_t i = old; i < n; ++i)
            data_[i] = value;
    }
    void push_back(std::int32_t value)
    {
        if (size_ == capacity_)
            grow(size_ + 1);
        data_[size_++] = value;
    }
    void pop_back() noexcept { --size_; }
    void assign(std::size_t n, std::int32_t value)
    {
        size_ = 0;
        resize(n, value);
    }
    // [first, last) must not lie in this sequence.
    template <std::forward_iterator It>
    void assign(It first, It last)
    {
        const auto n = static_cast<std::size_t>(std::distance(first, last));
        size_ = 0;
        resize(n);
        std::copy(first, last, data_);
    }
    // [first, last) must not lie in this sequence.
    template <std::forward_iterator It>
    iterator insert(const_iterator at, It first, It last)
    {
        const auto i = static_cast<std::size_t>(at - data_);
        const auto k = static_cast<std::size_t>(std::distance(first, last));
        open(i, k);
        std::copy(first, last, data_ + i);
        return data_ + i;
    }
    iterator insert(const_iterator at, std::int32_t value)
    {
        const auto i = static_cast<std::size_t>(at - data_);
        open(i, 1);
        data_[i] = value;
        return data_ + i;
    }
    iterator erase(const_iterator first, const_iterator last) noexcept
    {
        const auto i = static_cast<std::size_t>(first - data_);
        const auto k = static_cast<std::size_t>(last - first);
        std::copy(data_ + i + k, data_ + size_, data_ + i);
        size_ -= k;
        return data_ + i;
    }
    void swap(Cells& other) noexcept;

private:
    // Storage for at least n cells, the cells kept: twice the capacity when
    // that is more, so that pushing cells one by one is amortized linear.
    void grow(std::size_t n);
    // Storage for exactly n > capacity() cells, the cells kept.
    void reallocate(std::size_t n);
    void release() noexcept;  // gives the block back; heap storage only
    // The cells and storage of other, which is left empty. Inline cells are
    // copied into the receiver's storage (at least kInlineCells long), eight
    // at a time: the cells past the last one copied are inline cells too.
    void take(Cells& other) noexcept
    {
        if (other.is_inline()) {
            // From locals: the stores could alias the members, which the
            // loop would then read again every step.
            std::int32_t* const to = data_;
            const std::int32_t* const from = other.local_;
            const std::size_t n = other.size_;
            for (std::size_t i = 0; i < n; i += 8)
                std::memcpy(to + i, from + i, 8 * sizeof(std::int32_t));
            size_ = n;
        } else {
            if (!is_inline())
                release();
            data_ = other.data_;
            size_ = other.size_;
            capacity_ = other.capacity_;
            other.data_ = other.local_;
            other.capacity_ = kInlineCells;
        }
        other.size_ = 0;
    }
    // Makes room for k cells at i, moving the cells from i up.
    void open(std::size_t i, std::size_t k);

    std::int32_t* data_ = local_;
    std::size_t size_ = 0;
    std::size_t capacity_ = kInlineCells;
    std::int32_t local_[kInlineCells];
    static_assert(kInlineCells % 8 == 0, "inline cells are moved eight at a time");
};

struct HexText;  // hexadecimal text by divide and conquer (hex/hex_text.h)
struct ValueAccess;  // the value layer's number theory (number_theory.cpp)

}  // namespace bigint_detail

class BigInt {
public:
    // --- Construction -------------------------------------------------------
    // Zero with the flag clear. The object can then be given a value by
    // assign, parse or operator=, as the program's own objects are.
    BigInt() { digits.push_back(0); }
    virtual ~BigInt() = default;
    // The same cells and flag as default construction followed by operator=.
    BigInt(const BigInt& other) : negative(other.negative), digits(other.digits) {}
    // Takes the cells and flag; the source is left holding zero.
    BigInt(BigInt&& other) noexcept : negative(other.negative), digits(std::move(other.digits))
    {
        other.become_zero();
    }
    BigInt& operator=(const BigInt& other);  // copy of cells and flag; self is a no-op
    // Takes the cells and flag; the source is left holding zero. Self is a no-op.
    // Inline: the value operators' results are moved into their receivers.
    BigInt& operator=(BigInt&& other) noexcept
    {
        if (&other != this) {
            digits = std::move(other.digits);
            negative = other.negative;
            other.become_zero();
        }
        return *this;
    }

    // Any built-in integer type but bool, implicitly, as for the built-in
    // types themselves: BigInt x = 5; a + 1; a < 5; x = -7.
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    BigInt(T v)
    {
        assign(v);
    }
    // Text in base 10 or 16: an optional "-", then one or more digits (the
    // grammar of parse, "0x" and "+" refused). Throws std::invalid_argument for
    // text parse refuses and for any other base. "-0" gives the zero with the
    // flag clear.
    explicit BigInt(std::string_view text, int base = 10);

    // The receiver becomes v, in normal form; every int, INT32_MIN included.
    bool assign(std::int32_t v);
    // As assign(int32): normal form, the flag set for a negative v, true.
    bool assign(std::int64_t v);  // INT64_MIN included
    bool assign(std::uint64_t v);
    // Any other integer type (long long where int64_t is long, long where it is
    // 32 bits, the short and unsigned types) by its signedness.
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    bool assign(T v)
    {
        if constexpr (std::is_signed_v<T>)
            return assign(static_cast<std::int64_t>(v));
        else
            return assign(static_cast<std::uint64_t>(v));
    }

    // Brings the cells into normal form; the flag is untouched. Needs at least
    // one cell and cells that stand for a number that is not negative.
    void normalize();

    // --- Queries ------------------------------------------------------------
    // Same flag, same cell count, same cells (a non-normal sequence with zero
    // cells on top is unequal to its normal form). So -0 == 0 is false; with
    // an integer, a == 0 converts the 0 first. Inline: the flags, lengths and
    // top cells decide most comparisons of unequal values at once.
    bool operator==(const BigInt& other) const
    {
        const std::size_t n = digits.size();
        if (negative != other.negative || n != other.digits.size()
            || (n != 0 && digits[n - 1] != other.digits[n - 1]))
            return false;
        return same_cells(other);
    }
    // |receiver| > |other|; when_equal when the magnitudes are equal. Zero
    // cells on top are skipped and the flags play no part.
    bool greater_magnitude(const BigInt& other, bool when_equal) const;
    bool is_negative() const { return negative; }  // the flag: true for -0
    bool is_even() const;  // parity of cell 0; needs at least one cell
    bool is_zero() const { return is_zero_magnitude(); }  // either zero
    int sign() const { return is_zero() ? 0 : negative ? -1 : 1; }  // 0 for either zero
    explicit operator bool() const { return !is_zero(); }
    // Whether the value lies in the range of the type; either zero does.
    bool fits_int64() const;
    bool fits_uint64() const;
    // The value as the type; std::range_error when it does not fit.
    std::int64_t to_int64() const;
    std::uint64_t to_uint64() const;

    // --- Text ---------------------------------------------------------------
    // Decimal (hex false) or hexadecimal (hex true) text: an optional leading
    // "-", then one or more digits, leading zeros allowed. On a refused text
    // the result is false and the receiver keeps its cells and its sign.
    // "-0" gives a negative zero.
    bool parse(std::string text, bool hex);
    // Writes "-" for a set flag, then the digits, most significant first
    // (hexadecimal with upper-case A to F). No fill, no line end.
    void print(std::ostream& stream, bool hex) const;
    // The text print writes, as a string.
    std::string to_string(bool hex = false) const;

    // --- Addition and subtraction -------------------------------------------
    // Each returns the receiver: (a += b) += c.
    BigInt& operator+=(const BigInt& other);  // x += x doubles x
    BigInt& operator-=(const BigInt& other);  // x -= x gives 0 with the flag clear
    // |receiver| += |other|; the flag is untouched.
    void add_magnitude(const BigInt& other);
    // |receiver| -= |other| when |receiver| > |other|, or the receiver becomes
    // assign(0) when it equals other; false (nothing changed) otherwise.
    bool subtract_magnitude(const BigInt& other);
    // x += 1 and x -= 1; the prefix forms return the receiver, the postfix
    // forms the value before.
    BigInt& operator++();
    BigInt& operator--();
    BigInt operator++(int);
    BigInt operator--(int);

    // --- Multiplication -----------------------------------------------------
    // Exact product; x *= x squares in place. The flag is set exactly when the
    // operands' flags differ, for a zero product too: (-7) *= 0 gives the
    // negative zero (x = x * y gives the zero with the flag clear).
    BigInt& operator*=(const BigInt& other);

    // --- Division -----------------------------------------------------------
    // Truncating division: the receiver becomes the quotient (flag clear when
    // zero, else set when the operands' flags differ) and `remainder` gets the
    // remainder with the dividend's flag, zero included. False, with nothing
    // changed, for a zero divisor of either sign. `remainder` must be neither
    // the receiver nor the divisor; the divisor may be the receiver.
    bool divide(const BigInt& divisor, BigInt& remainder);
    // The receiver becomes the remainder of divide; false for a zero divisor.
    bool modulo(const BigInt& divisor);
    // x = x / divisor and x = x % divisor: as divide and modulo, but a zero
    // result has the flag clear, and a zero divisor of either sign throws
    // std::domain_error with the receiver unchanged.
    BigInt& operator/=(const BigInt& divisor);
    BigInt& operator%=(const BigInt& divisor);

    // --- Value operators ----------------------------------------------------
    // New values, each built in its own storage; a zero result has the flag
    // clear. Either operand may be a built-in integer (1 + a, a * 2).
    friend BigInt operator+(const BigInt& a, const BigInt& b);
    friend BigInt operator-(const BigInt& a, const BigInt& b);
    friend BigInt operator*(const BigInt& a, const BigInt& b);
    // A left operand that is a temporary is changed in place, in its storage.
    friend BigInt operator+(BigInt&& a, const BigInt& b);
    friend BigInt operator-(BigInt&& a, const BigInt& b);
    // Truncating, as for the built-in types: the quotient rounds toward zero
    // and a nonzero remainder has the dividend's sign, so a == (a / b) * b +
    // a % b. A zero divisor of either sign throws std::domain_error.
    friend BigInt operator/(const BigInt& a, const BigInt& b);
    friend BigInt operator%(const BigInt& a, const BigInt& b);
    friend BigInt operator-(const BigInt& a);  // -0 of either zero is 0
    friend BigInt operator-(BigInt&& a);
    friend BigInt operator+(const BigInt& a) { return a; }
    // Exchanges cells and flags, no cell copied.
    friend void swap(BigInt& a, BigInt& b) noexcept
    {
        a.digits.swap(b.digits);
        std::swap(a.negative, b.negative);
    }
    // --- Number theory ------------------------------------------------------
    // Found for BigInt arguments (gcd(12, 18) of ints is not one of these).
    friend BigInt abs(const BigInt& a);  // the magnitude, flag clear
    // base^exponent by squaring (pow(x, 0) is 1, 0^0 included).
    friend BigInt pow(const BigInt& base, std::uint64_t exponent);
    // base^exponent mod |modulus| in 0 .. |modulus| - 1, whatever base's
    // sign. std::domain_error for a negative exponent or a zero modulus.
    friend BigInt powm(const BigInt& base, const BigInt& exponent, const BigInt& modulus);
    // The greatest common divisor of |a| and |b|; gcd(0, 0) is 0.
    friend BigInt gcd(const BigInt& a, const BigInt& b);
    // floor(sqrt(a)); std::domain_error for a negative a (the negative zero
    // is 0).
    friend BigInt sqrt(const BigInt& a);

    // Order by value, the negative zero just below the zero and the strong
    // order of == above (see "The two zeros"); for values in normal form.
    // a < b, a <= b, a > b and a >= b (below) give its order. Inline, as ==: the flags
    // first (a negative value, the negative zero included, is below every
    // value that is not), then the order of the magnitudes, reversed below 0:
    // in normal form the longer is the greater, and of equal lengths the one
    // with the greater top cell, before any scan.
    friend std::strong_ordering operator<=>(const BigInt& a, const BigInt& b)
    {
        if (a.negative != b.negative)
            return a.negative ? std::strong_ordering::less : std::strong_ordering::greater;
        const std::size_t n = a.digits.size(), m = b.digits.size();
        int by_magnitude = 0;
        if (n != m)
            by_magnitude = n > m ? 1 : -1;
        else if (n != 0 && a.digits[n - 1] != b.digits[n - 1])
            by_magnitude = a.digits[n - 1] > b.digits[n - 1] ? 1 : -1;
        else
            by_magnitude = a.compare_cells(b);
        return a.negative ? 0 <=> by_magnitude : by_magnitude <=> 0;
    }
    // The order of <=>, without forming the ordering: where the flags agree
    // and the lengths or top cells differ (most comparisons of unequal
    // values), the tests of == decide, so a < b costs what a == b does
    // (1.3 ns against 2.3 for (a <=> b) < 0, interleaved in one process,
    // AMD EPYC Zen 3).
    friend bool operator<(const BigInt& a, const BigInt& b) { return a.below(b); }
    friend bool operator>(const BigInt& a, const BigInt& b) { return b.below(a); }
    friend bool operator<=(const BigInt& a, const BigInt& b) { return !b.below(a); }
    friend bool operator>=(const BigInt& a, const BigInt& b) { return !a.below(b); }

private:
    friend struct std::hash<BigInt>;

    // Normal form assumed: one cell, 0.
    bool is_zero_magnitude() const { return digits.size() == 1 && digits[0] == 0; }
    // -1, 0 or 1 as |receiver| is below, equal to or above |other|, in one
    // scan from the top that stops at the first differing cell; zero cells on
    // top are skipped, as greater_magnitude skips them. Where both top cells
    // are nonzero, different lengths or top cells decide at once, here.
    int compare_magnitude(const BigInt& other) const
    {
        const std::size_t n = digits.size(), m = other.digits.size();
        if (n != 0 && m != 0) {
            const std::int32_t a = digits[n - 1], b = other.digits[m - 1];
            if (a != 0 && b != 0 && (n != m || a != b))
                return n != m ? (n > m ? 1 : -1) : (a > b ? 1 : -1);
        }
        return compare_cells(other);
    }
    int compare_cells(const BigInt& other) const;  // compare_magnitude's scan
    // *this < other by <=>; both in normal form (at least one cell each).
    bool below(const BigInt& other) const
    {
        const std::size_t n = digits.size(), m = other.digits.size();
        if (negative == other.negative) [[likely]] {
            if (n != m)
                return (n < m) != negative;
            const std::int32_t a = digits[n - 1], b = other.digits[n - 1];
            if (a != b)
                return (a < b) != negative;
        }
        return (*this <=> other) < 0;
    }
    bool same_cells(const BigInt& other) const;  // operator=='s scan, lengths equal
    void become_zero() noexcept  // zero with the flag clear
    {
        negative = false;
        digits.clear();
        digits.push_back(0);
    }
    // The flag of a zero cleared: what the value layer returns.
    BigInt& with_plain_zero()
    {
        if (negative && is_zero_magnitude())
            negative = false;
        return *this;
    }
    // normalize, where the cells from `touched` up are already in 0..9 (an
    // addition or subtraction changed only the cells below).
    void settle(std::size_t touched);
    void take_reversed_difference(const BigInt& other, bool flag);
    // |receiver| -= |other| for |receiver| > |other|; the flag is untouched.
    void subtract_smaller(const BigInt& other);
    void parse_hex_digits(const std::string& text, std::size_t start);
    void print_hex(std::ostream& stream) const;
    // The receiver, distinct from a and b, becomes a + b (b's flag taken as
    // b_negative) by the cases of operator+=, in storage sized once.
    void set_sum(const BigInt& a, const BigInt& b, bool b_negative);
    // The receiver, distinct from a and b, becomes a * b as operator*= gives
    // it, the accumulator being the receiver's own cells. spent: null, or a's
    // cells, which the caller gives up (they may be overwritten once read).
    void set_product(const BigInt& a, const BigInt& b, bigint_detail::Cells* spent = nullptr);
    // divide and modulo with the dividend read only: quotient may be a, the
    // divisor may be any of them, the remainder is an object of its own
    // (remainder_into's may be a).
    static bool divide_into(const BigInt& a, const BigInt& divisor, BigInt& quotient,
                            BigInt& remainder);
    static bool remainder_into(const BigInt& a, const BigInt& divisor, BigInt& remainder);
    // divide_into's quotient alone (a / b, a /= b): the paths that can leave
    // the remainder unformed do; quotient may be a or the divisor.
    static bool quotient_into(const BigInt& a, const BigInt& divisor, BigInt& quotient);

    // Tests reach the cells through this peer to build non-normal sequences.
    friend struct BigIntProbe;
    friend struct bigint_detail::HexText;
    friend struct bigint_detail::ValueAccess;

    bool negative = false;
    bigint_detail::Cells digits;  // decimal digits, least significant first
};

// --- Threads --------------------------------------------------------------------
namespace bigint {
// The threads a long operation may use (at least 1; 0 counts as 1), for every
// thread that has no ThreadScope open. Default 1. Safe to call at any time.
void set_thread_count(unsigned count);
// The count that applies to the calling thread: its innermost ThreadScope's,
// else the process-wide one.
unsigned thread_count();
// Sets the calling thread's count for the scope's lifetime, then restores the
// one before it. Scopes nest; the object must end on the thread that made it.
class ThreadScope {
public:
    explicit ThreadScope(unsigned count);
    ~ThreadScope();
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;

private:
    unsigned saved_;
};
}  // namespace bigint

// --- Streams --------------------------------------------------------------------
// Decimal text of value, as print(stream, false) writes it, whatever the
// stream's flags: no fill, no "+", no base; a width set before it is used up.
// The program's result line is written this way. For output that follows the
// stream's flags as int output does, insert formatted(value).
std::ostream& operator<<(std::ostream& stream, const BigInt& value);

// `stream << formatted(value)` follows the stream's flags as the standard
// integer output does: std::dec, std::hex (lower-case digits, upper case
// under std::uppercase) and std::oct; std::showbase ("0x", "0X", "0"; none
// for zero), std::showpos ("+" before a decimal value that is not negative;
// hexadecimal and octal have none), the width with the fill, and std::left,
// std::right and std::internal (the fill between the sign or base and the
// digits); the width is reset to 0. A negative value is written as "-" and
// its magnitude in every base. The value is only referred to: the result
// must be inserted before value changes or ends.
struct FormattedBigInt {
    const BigInt& value;
};
inline FormattedBigInt formatted(const BigInt& value) { return FormattedBigInt{value}; }
std::ostream& operator<<(std::ostream& stream, FormattedBigInt text);
// As int extraction: leading white space skipped (unless std::noskipws), an
// optional "+" or "-", then the longest run of digits of the stream's base
// (std::dec, std::hex with an optional "0x" or "0X", std::oct; with no base
// set, "0x" starts hexadecimal and "0" octal); the first other character is
// left in the stream. With no digit, failbit is set and value is unchanged;
// reaching the end sets eofbit. "-0" reads as the zero with the flag clear.
std::istream& operator>>(std::istream& stream, BigInt& value);

// Hash of the flag and the cells: values equal under == hash alike, and the
// two zeros, unequal there, hash apart. Linear in the cells.
namespace std {
template <>
struct hash<BigInt> {
    std::size_t operator()(const BigInt& value) const noexcept;
};
}  // namespace std

#endif  // BIGINT_BIGINT_H
