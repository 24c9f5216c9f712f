// The review sheet of tallowick-cli: a sheet made only of a pupil's due
// facts, one worksheet per kind of problem when they are of several kinds,
// written and recorded like any sheet.
#pragma once

#include <QLocale>

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Runs `review --pupil NAME [--class-name C] [--pdf F] [--png DIR] [--docx F]`
// and returns its exit status; none when the arguments name another command.
std::optional<int> RunReviewCommand(const std::vector<std::string>& arguments, std::ostream& out,
                                    std::ostream& err, std::string_view decimalSeparator,
                                    const QLocale& locale);
