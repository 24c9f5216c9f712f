// Practice on the terminal: `practice --pupil NAME [settings...]` draws the
// set a sheet of these settings would hold (with the pupil's review share),
// asks each problem on a line, reads the answers from standard input, says
// right or wrong with the answer, and records what was answered.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Runs practice and returns its exit status; none when the arguments name
// another command. Without `in` there are no answers: nothing is recorded.
std::optional<int> RunPracticeCommand(const std::vector<std::string>& arguments, std::istream* in,
                                      std::ostream& out, std::ostream& err,
                                      std::string_view decimalSeparator);
