// The whole dialogue fed arbitrary bytes: it ends, writes only prompts and
// error lines, and after three accepted answers the run writes its marks
// line and a result below n3.
#include "bigint.h"
#include "console.h"
#include "dialogue.h"
#include "run.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// Consumes `prompt` (E prompt)* from the front of `out`; false if it is not there.
bool take_asked(std::string& out, const std::string& prompt, const std::string& error)
{
    if (out.compare(0, prompt.size(), prompt) != 0)
        return false;
    out.erase(0, prompt.size());
    while (out.compare(0, error.size() + prompt.size(), error + prompt) == 0)
        out.erase(0, error.size() + prompt.size());
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    int n1 = -1, n2 = -1;
    BigInt n3;
    const bool accepted = ask_inputs(in, out, n1, n2, n3);
    const std::string error = std::string(console::kError) + "\n";
    std::string rest = out.str();
    const char* prompts[] = {console::kPromptN1, console::kPromptN2, console::kPromptN3};
    int asked = 0;
    while (asked < 3 && take_asked(rest, prompts[asked], error))
        ++asked;
    if (!accepted) {
        check(asked >= 1 && rest == error);
        return 0;
    }
    check(asked == 3 && rest.empty());
    check(n1 >= 1 && n1 <= 400 && n2 >= 1 && n2 <= 300 && !n3.is_negative());
    if (n1 > 40)
        return 0;  // large runs are the end-to-end tests' business
    std::ostringstream run;
    BigInt residue;
    compute_residue(n1, n2, n3, run, residue);
    check(n3.greater_magnitude(residue, false) && !residue.is_negative());
    int bits = 0;
    for (int v = n2; v > 0; v /= 2)
        ++bits;
    std::string marks;
    for (int i = 0; i < bits; ++i)
        marks += ". ";
    check(run.str() == marks + "\n");
    return 0;
}
