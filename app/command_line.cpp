// The usage and version texts, and the choice between them and a run.
#include "command_line.h"

#include <cstring>
#include <ostream>

#ifndef FACTPOW_VERSION
#error "FACTPOW_VERSION, the project's version, comes from the build"
#endif

namespace {

constexpr char kUsage[] =
    "Usage: factpow\n"
    "       factpow --help | --version\n"
    "\n"
    "Computes ((n1!)^n2 - floor(n1 / n2)) mod n3 exactly and tells how long the\n"
    "run took. After a one-second pause (the calibration of its clock) it asks on\n"
    "standard input for three numbers, separated by white space:\n"
    "  n1  a whole number from 1 to 400\n"
    "  n2  a whole number from 1 to 300\n"
    "  n3  a whole number from 1 to 999999999999 (leading zeros allowed)\n"
    "An answer out of range is refused and asked for again. Then it writes a\n"
    "progress mark \". \" per binary digit of n2, the result, and the timing line.\n"
    "\n"
    "The questions and the error message are Traditional Chinese in Big5. In a\n"
    "UTF-8 terminal, run it under luit to read and answer them:\n"
    "  luit -encoding big5 factpow\n"
    "Piped output can be converted instead (iconv holds back the questions, so\n"
    "not for typing the answers):\n"
    "  printf '400 300 999999999999\\n' | factpow | iconv -f big5 -t utf-8\n"
    "On Windows, type chcp 950 in the console first.\n"
    "\n"
    "Exit status:\n"
    "  0  the result and the timing line were written\n"
    "  1  the input ended before three answers were accepted, or standard\n"
    "     output could not be written\n"
    "  2  standard input could not be read, or an argument is unknown\n"
    "  3  out of memory\n";

// Compares whole strings with case, so "-h", "--HELP" and "--help=x" all count as unknown. Neither
// pointer may be null.
bool is(const char* argument, const char* option)
{
    return std::strcmp(argument, option) == 0;
}

}  // namespace

std::optional<int> answer_arguments(int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& err)
{
    // Also covers an argc of 0; past this point argv[1] exists.
    if (argc <= 1)
        return std::nullopt;
    if (argc == 2 && is(argv[1], "--help")) {
        // The version is joined to its neighbours as adjacent literals, so the macro must expand
        // to a quoted string.
        out << "factpow " FACTPOW_VERSION "\n\n" << kUsage << std::flush;
        // main turns this 0 into 1 when standard output could not be written.
        return 0;
    }
    if (argc == 2 && is(argv[1], "--version")) {
        out << "factpow " FACTPOW_VERSION "\n" << std::flush;
        return 0;
    }
    // A second argument after --help or --version is the one not understood.
    const bool first_known = is(argv[1], "--help") || is(argv[1], "--version");
    // Index 2 is within range: a known option standing alone has already returned, so argc is at
    // least 3 here. "--help x" names x, and "x --help" names x as well.
    err << "factpow: unknown argument '" << argv[first_known ? 2 : 1] << "'\n\n"
        << kUsage << std::flush;
    return 2;
}
