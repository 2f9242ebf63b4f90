// The per-digit long division on decimal cells: the reference every faster
// path is tested against, and the path taken when the others are switched off.
//
// The quotient digits are found from the most significant down. Before each
// digit step the running remainder r satisfies d <= r < 10 d (the first
// bring-down loop establishes it, and r < d after a step makes 10 r + c < 10 d
// after the next bring-down), so the digit, the largest j with j d <= r, lies
// in 0..9 and is found by at most nine additions of d, the trial multiple
// never passing 10 d. Only addition, subtraction and comparison of
// non-negative cells are used. The digits are gathered in the order found and
// reversed once at the end, so a quotient of q digits costs q cell moves, not
// q^2 / 2. Work: at most nine additions and two subtractions of about the
// divisor's length per quotient digit.
#include "division/division.h"

#include <vector>

namespace bigint_detail::division {

void reference_divide(const Cells& a, const Cells& b, Cells& q, Cells& r)
{
    assert(!(b.size() == 1 && b[0] == 0) && compare(a, b) >= 0 && "a >= b > 0");
    r.assign(1, a.back());
    std::size_t p = a.size() - 1;  // position of the last cell brought down

    // r becomes 10 r + cell p of a, kept in normal form.
    auto bring_down = [&] {
        --p;
        if (r.size() == 1 && r[0] == 0)
            r[0] = a[p];
        else
            r.insert(r.begin(), a[p]);
    };
    while (compare(r, b) < 0)  // ends with p >= 0 since a >= b
        bring_down();

    std::vector<std::int32_t> found;  // quotient digits, most significant first
    found.reserve(p + 1);
    Cells trial;
    for (;;) {
        trial = b;
        int j = 1;
        while (compare(trial, r) <= 0) {  // trial = j b <= r
            add_into(trial, b);
            if (++j > 9)
                break;
        }
        subtract_from(trial, b);  // (j - 1) b, the largest multiple not above r
        subtract_from(r, trial);  // trims
        found.push_back(j - 1);
        if (p == 0)
            break;
        bring_down();
    }
    q.assign(found.rbegin(), found.rend());
}

}  // namespace bigint_detail::division
