// The vector cell kernel sets, each null where the build has no kernels for
// it; cells/kernels.cpp picks among them. Private to cells/.
#ifndef BIGINT_CELLS_SETS_H
#define BIGINT_CELLS_SETS_H

#include "cells/kernels.h"

namespace bigint_detail {

const CellKernels* sse2_cell_kernels();    // cells/x86.cpp
const CellKernels* avx2_cell_kernels();    // cells/x86.cpp
const CellKernels* avx512_cell_kernels();  // cells/x86.cpp, x86-64 only
const CellKernels* neon_cell_kernels();    // cells/neon.cpp, 64-bit ARM only

}  // namespace bigint_detail

#endif  // BIGINT_CELLS_SETS_H
