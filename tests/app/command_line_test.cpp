// The command line's answers, in process: which arguments start a run, and
// what --help, --version and an unknown argument write where.
#include "command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test hands answer() a list of arguments; it calls answer_arguments with string streams for
// the two outputs and returns the status with both texts. An empty status means that a run should
// start, a value is the exit status. Some expectations come from the program's own output: the
// version line must open the help, and the usage after an unknown argument must be the tail of the
// help.
struct Answer {
    std::optional<int> status;
    std::string out, err;
};

Answer answer(std::vector<const char*> arguments)
{
    // The program's name takes the place of argv[0], so answer({}) passes a count of 1. Unlike
    // main's argv, no null pointer follows the last argument.
    arguments.insert(arguments.begin(), "factpow");
    std::ostringstream out;
    std::ostringstream err;
    Answer a;
    a.status = answer_arguments(static_cast<int>(arguments.size()), arguments.data(), out, err);
    a.out = out.str();
    a.err = err.str();
    return a;
}

std::string first_line(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

}  // namespace

TEST(CommandLine, NoArgumentIsARunAndWritesNothing)
{
    const Answer a = answer({});
    EXPECT_FALSE(a.status.has_value());
    EXPECT_EQ(a.out, "");
    EXPECT_EQ(a.err, "");
}

TEST(CommandLine, HelpAndVersionOnStandardOutput)
{
    const Answer version = answer({"--version"});
    ASSERT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    // True only for exactly one line ended by a newline: a second line or a missing newline makes
    // the sides differ.
    EXPECT_EQ(version.out, first_line(version.out) + "\n");
    EXPECT_EQ(version.out.rfind("factpow ", 0), 0u) << version.out;

    const Answer help = answer({"--help"});
    ASSERT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(first_line(help.out), first_line(version.out));
    // What a newcomer needs: the formula, the three ranges, both ways to read
    // Big5, and every exit status.
    for (const char* needed : {"((n1!)^n2 - floor(n1 / n2)) mod n3", "1 to 400", "1 to 300",
                               "1 to 999999999999", "luit -encoding big5", "iconv -f big5",
                               "\n  0  ", "\n  1  ", "\n  2  ", "\n  3  "})
        EXPECT_NE(help.out.find(needed), std::string::npos) << needed;
}

TEST(CommandLine, AnythingElseIsTheUsageOnStandardErrorWithStatusTwo)
{
    const Answer help = answer({"--help"});
    const std::string usage = help.out.substr(help.out.find("Usage:"));
    // named is the argument the message must quote: the second one after --help or --version, but
    // the first of the three numbers.
    const struct {
        std::vector<const char*> arguments;
        const char* named;
    } cases[] = {
        {{"-h"}, "-h"},
        {{"help"}, "help"},
        {{""}, ""},
        {{"--help", "now"}, "now"},
        {{"--version", "--help"}, "--help"},
        {{"400", "300", "999999999999"}, "400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        const Answer a = answer(c.arguments);
        EXPECT_EQ(a.status, 2);
        EXPECT_EQ(a.out, "");
        EXPECT_EQ(a.err, std::string("factpow: unknown argument '") + c.named + "'\n\n" + usage);
    }
}
