// Reading the three answers: n1 and n2 by the stream's int extraction, n3
// character by character with at most twelve digits kept; a refusal is
// answered before the rest of its token is read.
#include "dialogue.h"

#include "console.h"

#include <istream>
#include <locale>
#include <string>

namespace {

enum class Answer { read, refused, ended };

// The longest decimal text of a value below 10^12, leading zeros dropped.
constexpr int kN3Digits = 12;

void error_reply(std::ostream& out)
{
    out << console::kError;
    console::end_line(out);
}

// Hands the current token's characters to `take`, up to the next white space
// (left in the stream) or the end of input, while `take` answers true; the
// character it answers false to stays in the stream. Nothing is kept here, so
// an endless token costs time and no memory. A failure of the stream buffer
// sets badbit, as the stream's own extractions do.
template <class Take>
void scan_token(std::istream& in, Take take)
{
    const std::ctype<char>& ctype = std::use_facet<std::ctype<char>>(in.getloc());
    std::streambuf& buffer = *in.rdbuf();
    try {
        for (int c = buffer.sgetc();; c = buffer.snextc()) {
            if (c == std::char_traits<char>::eof()) {
                in.setstate(std::ios_base::eofbit);
                return;
            }
            if (ctype.is(std::ctype_base::space, static_cast<char>(c)) || !take(static_cast<char>(c)))
                return;
        }
    } catch (...) {
        in.setstate(std::ios_base::badbit);
    }
}

// Ends the answer after a refusal: the error reply first, so that a token
// refused early is answered while its rest is still arriving, then its rest.
Answer refuse(std::istream& in, std::ostream& out)
{
    error_reply(out);
    scan_token(in, [](char) { return true; });
    return in.bad() ? Answer::ended : Answer::refused;
}

// One int as the stream extracts it (it keeps no text: an overlong number is
// consumed digit by digit). A token that is no int is refused and skipped up
// to the next white space; when extraction failed on an int beyond range the
// digits are already consumed and nothing more is skipped.
Answer read_int(std::istream& in, std::ostream& out, int& v)
{
    if (in >> v)
        return Answer::read;
    if (in.eof() || in.bad())
        return Answer::ended;
    in.clear();
    return refuse(in, out);
}

// One token for n3, read character by character: leading zeros are skipped,
// at most kN3Digits digits are kept, and the token is refused as soon as it
// can no longer be decimal text of a value in 1 .. 10^12 - 1 (a sign, any
// other non-digit, a thirteenth significant digit). Accepts exactly the tokens
// that parse as such a value, with the same value.
Answer read_n3(std::istream& in, std::ostream& out, BigInt& n3)
{
    const std::istream::sentry ready(in);  // skips leading white space
    if (!ready)
        return Answer::ended;
    char kept[kN3Digits];
    int n = 0;
    bool refused = false;
    scan_token(in, [&](char c) {
        if (c == '0' && n == 0)
            return true;
        if (c < '0' || c > '9' || n == kN3Digits) {
            refused = true;
            return false;
        }
        kept[n++] = c;
        return true;
    });
    if (in.bad())
        return Answer::ended;
    if (refused)
        return refuse(in, out);
    if (n == 0) {  // zeros only
        error_reply(out);
        return Answer::refused;
    }
    n3.parse(std::string(kept, static_cast<std::size_t>(n)), false);
    return Answer::read;
}

// After the input ended, the error reply; after a failed read nothing, since
// the caller reports that.
void reply_to_end(std::istream& in, std::ostream& out)
{
    if (!in.bad())
        error_reply(out);
}

bool ask_int(std::istream& in, std::ostream& out, const char* prompt, int high, int& v)
{
    v = -1;
    for (;;) {
        out << prompt;
        const Answer a = read_int(in, out, v);
        if (a == Answer::ended) {
            reply_to_end(in, out);
            return false;
        }
        if (a == Answer::read) {
            if (v >= 1 && v <= high)
                return true;
            error_reply(out);
        }
    }
}

}  // namespace

bool ask_inputs(std::istream& in, std::ostream& out, int& n1, int& n2, BigInt& n3)
{
    if (!ask_int(in, out, console::kPromptN1, 400, n1))
        return false;
    if (!ask_int(in, out, console::kPromptN2, 300, n2))
        return false;
    for (;;) {
        out << console::kPromptN3;
        const Answer a = read_n3(in, out, n3);
        if (a == Answer::read)
            return true;
        if (a == Answer::ended) {
            reply_to_end(in, out);
            return false;
        }
    }
}
