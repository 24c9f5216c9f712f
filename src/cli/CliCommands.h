// The records commands of tallowick-cli: mark a sheet by its code, list the
// sheets, list and change the pupils.
#pragma once

class QLocale;

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

// Runs the records command the arguments name and returns its exit status;
// none when they name no command (the worksheet options then).
std::optional<int> RunRecordsCommand(const std::vector<std::string>& arguments, std::ostream& out,
                                     std::ostream& err, const QLocale& locale);
