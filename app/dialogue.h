// The input dialogue: n1, n2 and n3, each asked for again after the error
// reply until an acceptable answer arrives.
#ifndef APP_DIALOGUE_H
#define APP_DIALOGUE_H

#include "bigint.h"

#include <iosfwd>

// Reads 1 <= n1 <= 400, 1 <= n2 <= 300 and 0 < n3 < 10^12 (n3 in normal form,
// flag clear). Answers are white-space-separated items, so several may stand on
// one line; memory stays bounded whatever an answer's length. Returns false
// when the input ends before all three are accepted, after writing the error
// message and a line end, or when a read fails (the stream's badbit, which a
// failing stream buffer sets), with nothing more written: the caller reports
// that failure.
bool ask_inputs(std::istream& in, std::ostream& out, int& n1, int& n2, BigInt& n3);

#endif  // APP_DIALOGUE_H
