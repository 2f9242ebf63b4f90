// The computation: ((n1!)^n2 - floor(n1 / n2)) mod n3, exactly.
#ifndef APP_RUN_H
#define APP_RUN_H

#include "bigint.h"

#include <iosfwd>

// Writes the marks line (". " per bit of n2, each flushed, then a line end)
// and leaves the result, 0 <= residue < n3, in `residue`. Needs the ranges
// that the dialogue admits.
void compute_residue(int n1, int n2, const BigInt& n3, std::ostream& out, BigInt& residue);

#endif  // APP_RUN_H
