// A value's cells as one machine word and back, for the machine-word paths of
// addition, subtraction and products. Private to the library.
#ifndef BIGINT_STORAGE_WORD_CELLS_H
#define BIGINT_STORAGE_WORD_CELLS_H

#include "bigint.h"
#include "digits/machine_word.h"

#include <cstddef>
#include <cstdint>

namespace bigint_detail {

// v = the magnitude of c when c has at most `limit` <= 19 cells and a top
// cell that is not a zero on top of others (normal form is assumed below
// the top); false otherwise.
inline bool word_of(const Cells& c, std::size_t limit, std::uint64_t& v)
{
    const std::size_t n = c.size();
    if (n > limit || (n > 1 && c.back() == 0))
        return false;
    v = word_of_cells(c.data(), n);
    return true;
}

// c becomes the normal-form cells of v. Every sequence holds at least
// kInlineCells cells, so the 20 cells written need no storage of their own.
inline void set_word(Cells& c, std::uint64_t v)
{
    static_assert(Cells::kInlineCells >= 20, "a word's cells fit every sequence");
    c.resize(20);
    c.resize(put_word_cells(c.data(), v));
}

}  // namespace bigint_detail

#endif  // BIGINT_STORAGE_WORD_CELLS_H
