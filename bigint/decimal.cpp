// Text conversion shared by both bases, and the decimal base in full.
// Decimal cells map one to one onto decimal characters, so both directions
// are linear in the length of the text and cost one pass over it: no buffer
// is taken beyond the output itself (the stream's own, or the string
// returned).
#include "bigint.h"
#include "config.h"
#include "digits/text_digits.h"
#include "hex/hex_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>

#if defined(BIGINT_X86_KERNELS)
#include <emmintrin.h>
#endif

namespace {

// The characters of the n cells at d, most significant first, at out.
void put_characters(const std::int32_t* d, std::size_t n, char* out)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<char>('0' + d[n - 1 - i]);
}

#if defined(BIGINT_X86_KERNELS)
// SSE2, which x86-64 always has and 32-bit x86 builds check for at run time.
#define BIGINT_SSE2 __attribute__((target("sse2")))
inline bool has_sse2()
{
#if defined(BIGINT_X86_64)
    return true;
#else
    static const bool has = __builtin_cpu_supports("sse2");
    return has;
#endif
}

// The cells of the 16 characters at p, last first, at d: bytes less '0',
// widened to 32 bits, each group of four reversed.
BIGINT_SSE2 inline void put_sixteen_cells(const char* p, std::int32_t* d)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i v = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                   _mm_set1_epi8('0'));
    const __m128i low = _mm_unpacklo_epi8(v, zero), high = _mm_unpackhi_epi8(v, zero);
    constexpr int kReverse = _MM_SHUFFLE(0, 1, 2, 3);
    auto* out = reinterpret_cast<__m128i*>(d);
    _mm_storeu_si128(out, _mm_shuffle_epi32(_mm_unpackhi_epi16(high, zero), kReverse));
    _mm_storeu_si128(out + 1, _mm_shuffle_epi32(_mm_unpacklo_epi16(high, zero), kReverse));
    _mm_storeu_si128(out + 2, _mm_shuffle_epi32(_mm_unpackhi_epi16(low, zero), kReverse));
    _mm_storeu_si128(out + 3, _mm_shuffle_epi32(_mm_unpacklo_epi16(low, zero), kReverse));
}

// The same for 8 characters, at d[0, 8).
BIGINT_SSE2 inline void put_eight_cells(const char* p, std::int32_t* d)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i v = _mm_sub_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                   _mm_set1_epi8('0'));
    const __m128i low = _mm_unpacklo_epi8(v, zero);
    constexpr int kReverse = _MM_SHUFFLE(0, 1, 2, 3);
    auto* out = reinterpret_cast<__m128i*>(d);
    _mm_storeu_si128(out, _mm_shuffle_epi32(_mm_unpackhi_epi16(low, zero), kReverse));
    _mm_storeu_si128(out + 1, _mm_shuffle_epi32(_mm_unpacklo_epi16(low, zero), kReverse));
}

// put_cells for n >= 8: 16 (or 8) characters at a time from the last, the
// top group overlapping the one below it: its cells are written twice with
// the same values, and nothing outside d[0, n) or p[0, n) is touched.
BIGINT_SSE2 void put_cells_sse2(const char* p, std::size_t n, std::int32_t* d)
{
    if (n < 16) {
        put_eight_cells(p + (n - 8), d);
        put_eight_cells(p, d + (n - 8));
        return;
    }
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16)
        put_sixteen_cells(p + (n - i - 16), d + i);
    if (i < n)
        put_sixteen_cells(p, d + (n - 16));
}

// Nonzero bytes where a byte less c exceeds `above`, unsigned.
BIGINT_SSE2 inline __m128i outside(__m128i v, char c, char above)
{
    return _mm_subs_epu8(_mm_sub_epi8(v, _mm_set1_epi8(c)), _mm_set1_epi8(above));
}

// Nonzero bytes for the characters that are no decimal digit, and for those
// that are no hexadecimal digit: a decimal digit, or a byte that with bit 5
// set ('A' to 'F' become 'a' to 'f', no other byte does) less 'a' is below 6.
struct NotDecimal {
    BIGINT_SSE2 __m128i operator()(__m128i v) const { return outside(v, '0', 9); }
};
struct NotHexadecimal {
    BIGINT_SSE2 __m128i operator()(__m128i v) const
    {
        const __m128i zero = _mm_setzero_si128();
        const __m128i letter = outside(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 5);
        return _mm_andnot_si128(_mm_cmpeq_epi8(outside(v, '0', 9), zero),
                                _mm_andnot_si128(_mm_cmpeq_epi8(letter, zero), _mm_set1_epi8(-1)));
    }
};

// Whether none of the n >= 8 characters at p is bad, Bad giving nonzero
// bytes for the bad ones among 16: 16 (or 8) at a time, the last group
// overlapping the one before it.
template <class Bad>
BIGINT_SSE2 bool none_bad(const char* p, std::size_t n)
{
    const Bad bad;
    const __m128i zero = _mm_setzero_si128();
    if (n < 16) {  // only the low halves of these loads hold characters
        const __m128i found =
            _mm_or_si128(bad(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))),
                         bad(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + n - 8))));
        return (_mm_movemask_epi8(_mm_cmpeq_epi8(found, zero)) & 0xff) == 0xff;
    }
    __m128i found = bad(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16)));
    for (std::size_t i = 0; i + 16 <= n; i += 16)
        found = _mm_or_si128(found, bad(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i))));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(found, zero)) == 0xffff;
}
#endif

// The n characters at p, last first, as cells at d.
void put_cells(const char* p, std::size_t n, std::int32_t* d)
{
#if defined(BIGINT_X86_KERNELS)
    if (n >= 8 && has_sse2()) {
        put_cells_sse2(p, n, d);
        return;
    }
#endif
    for (std::size_t i = 0; i < n; ++i)
        d[i] = p[n - 1 - i] - '0';
}

// Whether every one of the n characters at p is a decimal digit: a byte
// minus '0' is below 10 for the digits alone.
bool all_decimal(const char* p, std::size_t n)
{
#if defined(BIGINT_X86_KERNELS)
    if (n >= 8 && has_sse2())
        return none_bad<NotDecimal>(p, n);
#endif
    unsigned bad = 0;
    for (std::size_t i = 0; i < n; ++i)
        bad |= static_cast<unsigned char>(p[i] - '0') > 9 ? 1u : 0u;
    return bad == 0;
}

// The same for hexadecimal digits, through the table of their values.
bool all_hexadecimal(const char* p, std::size_t n)
{
#if defined(BIGINT_X86_KERNELS)
    if (n >= 8 && has_sse2())
        return none_bad<NotHexadecimal>(p, n);
#endif
    unsigned bad = 0;
    for (std::size_t i = 0; i < n; ++i)
        bad |= bigint_detail::kHexDigits(p[i]);
    return (bad & 0x80) == 0;
}

}  // namespace

bool BigInt::parse(std::string text, bool hex)
{
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n == 0)
        return false;
    const std::size_t start = p[0] == '-' ? 1 : 0;
    if (start == n)  // the lone "-"
        return false;
    if (!(hex ? all_hexadecimal(p + start, n - start) : all_decimal(p + start, n - start)))
        return false;
    // Accepted: only now is the receiver changed.
    digits.clear();
    negative = start == 1;
    if (hex) {
        parse_hex_digits(text, start);  // in normal form, leading zeros dropped
        return true;
    }
    // Leading zeros skipped, so the cells are in normal form as written.
    std::size_t first = start;
    while (first + 1 < n && p[first] == '0')
        ++first;
    digits.resize(n - first);
    put_cells(p + first, n - first, digits.data());
    return true;
}

void BigInt::print(std::ostream& stream, bool hex) const
{
    stream.width(0);  // no fill: a field width is used up, not applied
    if (negative)
        stream.put('-');
    if (hex) {
        print_hex(stream);
        return;
    }
    // Through a buffer on the stack, a block of characters at a time from the
    // top cell down.
    constexpr std::size_t kBlock = 1024;
    char block[kBlock];
    for (std::size_t top = digits.size(); top > 0;) {
        const std::size_t k = std::min(top, kBlock);
        top -= k;
        put_characters(digits.data() + top, k, block);
        stream.write(block, static_cast<std::streamsize>(k));
    }
}

std::string BigInt::to_string(bool hex) const
{
    const std::size_t sign = negative ? 1 : 0;
    if (hex) {
        std::string text = bigint_detail::HexText::digits_of(*this);
        if (sign != 0)
            text.insert(text.begin(), '-');
        return text;
    }
    std::string text(sign + digits.size(), '-');
    put_characters(digits.data(), digits.size(), text.data() + sign);
    return text;
}
