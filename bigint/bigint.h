// BigInt: a signed integer of unbounded size in sign-and-magnitude form.
//
// Representation:
//  - `negative` is the sign flag; `digits` holds one decimal digit per 32-bit
//    cell, least significant first, so the value is (-1 if negative) times the
//    sum of digits[i] * 10^i.
//  - Normal form: at least one cell, every cell in 0..9, no 0 cell on top
//    except the single cell of zero. Every operation that sets a value leaves
//    normal form behind.
//  - A zero may carry either sign. Nothing clears the flag of a zero
//    magnitude: operator== tells the two zeros apart, greater_magnitude does not.
//  - Inside an operation cells may leave 0..9 (negative after cell-by-cell
//    subtraction, large after addition or multiplication); one normalize at
//    the end of the operation settles every carry and borrow.
//  - A default-constructed object is unset (no cells). It may only be
//    destroyed, receive a value (assign, parse, operator=) or serve as the
//    remainder of divide.
//
// Operations work in place on the receiver; the other operand is only read
// and may be the receiver itself unless a line below says otherwise. Caller
// errors are answered by a false result that leaves everything unchanged.
// The value operators at the end (a + b, a < b, ...) are built on those
// operations with the same rules; their one caller error, a zero divisor of
// / or %, stops the program with a message on standard error. Nothing throws
// but the allocation of cells (std::bad_alloc).
//
// Threads: any number of threads may use the library at once, each changing
// its own objects and all reading shared ones (the operand of any operation,
// any const member) that no thread changes meanwhile; no call races with
// another. What the library shares inside is synchronized: the shelf of
// released blocks and the transforms' tables of roots are locked, the
// hexadecimal conversions' powers are kept per thread, counters are atomic.
#ifndef BIGINT_BIGINT_H
#define BIGINT_BIGINT_H

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <iterator>
#include <string>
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
// copies its cells into the receiver's own storage.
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

    static constexpr std::size_t kInlineCells = 48;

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
    // The cells and storage of other, which is left empty (inline cells are
    // copied, the receiver keeping its storage).
    void take(Cells& other) noexcept;
    // Makes room for k cells at i, moving the cells from i up.
    void open(std::size_t i, std::size_t k);

    std::int32_t* data_ = local_;
    std::size_t size_ = 0;
    std::size_t capacity_ = kInlineCells;
    std::int32_t local_[kInlineCells];
};

struct HexText;  // hexadecimal text by divide and conquer (hex/hex_text.h)

}  // namespace bigint_detail

class BigInt {
public:
    // --- Construction -------------------------------------------------------
    BigInt() = default;               // unset: no cells
    virtual ~BigInt() = default;
    BigInt(const BigInt&) = delete;   // copies are made by operator= only
    BigInt(BigInt&&) noexcept = default;  // takes the cells; the source is left unset
    BigInt& operator=(const BigInt& other);  // copy of cells and flag; self is a no-op
    // Takes the cells and flag; the source is left unset. Self is a no-op.
    BigInt& operator=(BigInt&& other) noexcept;

    // The receiver becomes v, in normal form; every int, INT32_MIN included.
    bool assign(std::int32_t v);

    // --- Values from 64-bit integers ------------------------------------------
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
    // cells on top is unequal to its normal form).
    bool operator==(const BigInt& other) const;
    // |receiver| > |other|; when_equal when the magnitudes are equal. Zero
    // cells on top are skipped and the flags play no part.
    bool greater_magnitude(const BigInt& other, bool when_equal) const;
    bool is_negative() const { return negative; }
    bool is_even() const;  // parity of cell 0; needs at least one cell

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

    // --- Addition and subtraction ---------------------------------------------
    void operator+=(const BigInt& other);  // x += x doubles x
    void operator-=(const BigInt& other);  // x -= x gives 0 with the flag clear
    // |receiver| += |other|; the flag is untouched.
    void add_magnitude(const BigInt& other);
    // |receiver| -= |other| when |receiver| > |other|, or the receiver becomes
    // assign(0) when it equals other; false (nothing changed) otherwise.
    bool subtract_magnitude(const BigInt& other);

    // --- Multiplication -----------------------------------------------------
    // Exact product; x *= x squares in place. The flag is set exactly when the
    // operands' flags differ, for a zero product too.
    void operator*=(const BigInt& other);

    // --- Division -----------------------------------------------------------
    // Truncating division: the receiver becomes the quotient (flag clear when
    // zero, else set when the operands' flags differ) and `remainder` gets the
    // remainder with the dividend's flag, zero included. False, with nothing
    // changed, for a zero divisor of either sign. `remainder` may be unset but
    // must be neither the receiver nor the divisor; the divisor may be the
    // receiver.
    bool divide(const BigInt& divisor, BigInt& remainder);
    // The receiver becomes the remainder of divide; false for a zero divisor.
    bool modulo(const BigInt& divisor);

    // By value (see the operators below): a zero of either flag is
    // equivalent to the other zero, unlike under operator==.
    friend std::weak_ordering operator<=>(const BigInt& a, const BigInt& b);
    friend BigInt operator-(BigInt&& a);

private:
    friend struct std::hash<BigInt>;

    bool is_zero_magnitude() const;  // normal form assumed: one cell, 0
    // normalize, where the cells from `touched` up are already in 0..9 (an
    // addition or subtraction changed only the cells below).
    void settle(std::size_t touched);
    void take_reversed_difference(const BigInt& other, bool flag);
    void parse_hex_digits(const std::string& text, std::size_t start);
    void print_hex(std::ostream& stream) const;

    // Tests reach the cells through this peer to build non-normal sequences.
    friend struct BigIntProbe;
    friend struct bigint_detail::HexText;

    bool negative = false;       // meaningless while unset
    bigint_detail::Cells digits;  // decimal digits, least significant first
};

// Decimal text of value, as print(stream, false).
std::ostream& operator<<(std::ostream& stream, const BigInt& value);
// One white-space-delimited token (leading white space skipped, read whole, as
// a std::string is) parsed as decimal text. A token that parse refuses sets
// failbit and leaves value unchanged; no token sets failbit as well.
std::istream& operator>>(std::istream& stream, BigInt& value);

// --- Value operators ----------------------------------------------------------
// Each result is a copy of the left operand changed by the in-place operation
// under it (a left operand that is a temporary is changed in place), so flags
// follow that operation's rules: a + (-a) and a - a give the zero with the flag
// clear, a zero product carries the flag of the operands' signs.
BigInt operator+(const BigInt& a, const BigInt& b);
BigInt operator+(BigInt&& a, const BigInt& b);
BigInt operator-(const BigInt& a, const BigInt& b);
BigInt operator-(BigInt&& a, const BigInt& b);
BigInt operator*(const BigInt& a, const BigInt& b);
BigInt operator*(BigInt&& a, const BigInt& b);
// The flag inverted, for a zero too (as a * -1 gives it): -a of the zero with
// the flag clear is the negative zero.
BigInt operator-(const BigInt& a);
BigInt operator-(BigInt&& a);
// Truncating division: divide's quotient, and its remainder (the dividend's
// flag, zero included: -6 % 3 is the negative zero). A zero divisor of either
// flag is a caller error that writes "BigInt: division by zero" to standard
// error and aborts, in every build; divide and modulo answer false instead.
BigInt operator/(const BigInt& a, const BigInt& b);
BigInt operator/(BigInt&& a, const BigInt& b);
BigInt operator%(const BigInt& a, const BigInt& b);
BigInt operator%(BigInt&& a, const BigInt& b);
// a <=> b orders by value: equivalent when the values are equal, the two zeros
// included. a == b stays the member above (same flag and cells), so -0 == 0 is
// false while (-0 <=> 0) == 0; a < b, a <= b, a > b, a >= b come from <=>.

// Hash of the flag and the cells: equal under operator== gives equal hashes
// (the two zeros are unequal there, and may hash apart). Linear in the cells.
namespace std {
template <>
struct hash<BigInt> {
    std::size_t operator()(const BigInt& value) const noexcept;
};
}  // namespace std

#endif  // BIGINT_BIGINT_H
