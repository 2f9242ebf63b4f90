// The command line: none for a run; --help and --version answered with a
// short text instead.
#ifndef APP_COMMAND_LINE_H
#define APP_COMMAND_LINE_H

#include <iosfwd>
#include <optional>

// The exit status of no argument is that of the run, so nothing is written
// and nullopt returned. --help writes the usage to `out`, --version the
// program's name and version, both answered with 0. Anything else (an
// unknown argument, or more than one) writes the usage to `err`, after a line
// naming the first argument, and answers 2.
std::optional<int> answer_arguments(int argc, const char* const* argv, std::ostream& out,
                                    std::ostream& err);

#endif  // APP_COMMAND_LINE_H
