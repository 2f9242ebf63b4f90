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
#ifndef BIGINT_BIGINT_H
#define BIGINT_BIGINT_H

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace bigint_detail {

// Storage of cells (cell_store.cpp): blocks from 64 KiB up are rounded up to a
// power of two and, when released, kept on a shelf (one for the process, safe
// from any thread) for the next block of the same size, up to a bounded
// total, instead of going back to the C library. A computation that builds numbers of the same sizes again
// and again then finds its storage already in memory rather than having it
// unmapped and faulted in anew each time.
//
// Cells made without a value (resize without one) are left unset rather than
// zeroed: a product's accumulator grows that way and writes every cell itself.
void* take_cell_block(std::size_t bytes);
void give_cell_block(void* block, std::size_t bytes) noexcept;

template <class T>
struct CellAllocator {
    using value_type = T;
    CellAllocator() noexcept = default;
    template <class U>
    CellAllocator(const CellAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(take_cell_block(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { give_cell_block(p, n * sizeof(T)); }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const CellAllocator<U>&) const noexcept { return true; }
    template <class U>
    bool operator!=(const CellAllocator<U>&) const noexcept { return false; }
};

using Cells = std::vector<std::int32_t, CellAllocator<std::int32_t>>;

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
