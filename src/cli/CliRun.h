// One run of tallowick-cli: reads the arguments, checks them and prints the
// problems. Kept apart from main() so that tests run it with their own
// streams and decimal separator.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kCliVersion = "tallowick-cli 2.0";

// Returns the exit status: 0 done, 2 arguments, range or count refused.
int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           std::string_view decimalSeparator);
