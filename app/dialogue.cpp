#include "dialogue.h"

#include "console.h"

#include <istream>
#include <locale>
#include <string>

namespace {

enum class Answer { read, refused, ended };

void error_reply(std::ostream& out)
{
    out << console::kError;
    console::end_line(out);
}

// One int as the stream extracts it. A token that is no int is refused and
// skipped up to the next white space; when extraction failed on an int beyond
// range the digits are already consumed and nothing more is skipped.
Answer read_int(std::istream& in, int& v)
{
    if (in >> v)
        return Answer::read;
    if (in.eof())
        return Answer::ended;
    in.clear();
    const std::ctype<char>& ctype = std::use_facet<std::ctype<char>>(in.getloc());
    for (int c = in.peek(); c != std::char_traits<char>::eof(); c = in.peek()) {
        if (ctype.is(std::ctype_base::space, static_cast<char>(c)))
            break;
        in.get();
    }
    return Answer::refused;
}

bool ask_int(std::istream& in, std::ostream& out, const char* prompt, int high, int& v)
{
    v = -1;
    for (;;) {
        out << prompt;
        const Answer a = read_int(in, v);
        if (a == Answer::ended) {
            error_reply(out);
            return false;
        }
        if (a == Answer::read && v >= 1 && v <= high)
            return true;
        error_reply(out);
    }
}

}  // namespace

bool ask_inputs(std::istream& in, std::ostream& out, int& n1, int& n2, BigInt& n3)
{
    if (!ask_int(in, out, console::kPromptN1, 400, n1))
        return false;
    if (!ask_int(in, out, console::kPromptN2, 300, n2))
        return false;

    BigInt zero;
    zero.assign(0);
    BigInt bound;
    std::string token;  // read whole, whatever its length
    for (;;) {
        bound.parse("1000000000000", false);
        out << console::kPromptN3;
        if (!(in >> token)) {
            error_reply(out);
            return false;
        }
        // Checked in this order, stopping at the first refusal: decimal text,
        // not negative, not zero, below 10^12.
        if (n3.parse(token, false) && !n3.is_negative() && !(n3 == zero)
            && bound.greater_magnitude(n3, false))
            return true;
        error_reply(out);
    }
}
