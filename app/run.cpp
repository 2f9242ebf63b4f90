// The computation's steps in the value type's in-place operations: the
// factorial, the power by squaring with its marks, the quotient, the
// difference and its reduction.
#include "run.h"

#include "console.h"

#include <ostream>

void compute_residue(int n1, int n2, const BigInt& n3, std::ostream& out, BigInt& residue)
{
    BigInt zero;
    zero.assign(0);
    BigInt one;
    one.assign(1);
    BigInt two;
    two.assign(2);

    // n1! with the factors n1, n1 - 1, ..., 1. The last subtraction meets two
    // equal values and gives the zero with the flag clear.
    BigInt factorial;
    factorial = one;
    BigInt counter;
    counter.assign(n1);
    while (!(counter == zero)) {
        factorial *= counter;
        counter -= one;
    }

    // Right-to-left binary powering: in iteration k, base = (n1!)^(2^(k-1)).
    // base is not squared after the top bit, which would be the largest
    // product of the run.
    BigInt power;
    BigInt scratch;  // remainders of the divisions, never read
    power.assign(1);
    BigInt base;
    base = factorial;
    counter.assign(n2);
    if (!(counter == zero)) {
        for (;;) {
            out << ". ";
            out.flush();  // the marks appear as the loop runs
            if (!counter.is_even())
                power *= base;
            counter.divide(two, scratch);
            if (counter == zero)
                break;
            base *= base;
        }
    }
    console::end_line(out);

    BigInt quotient;
    BigInt denominator;
    quotient.assign(n1);
    denominator.assign(n2);
    quotient.divide(denominator, scratch);

    // (n1!)^n2 >= n1 >= floor(n1 / n2), so the difference is never negative.
    // It is formed in power's own cells, which are not read again, so that
    // the largest number of the run is never copied: residue receives the
    // reduced value, below n3.
    power -= quotient;
    power.modulo(n3);
    residue = power;
}
