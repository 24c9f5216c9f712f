// Recording what tallowick-cli wrote: the sheet of --pupil, or every pupil's
// of a class set, stored once the outputs are written whole.
#pragma once

#include "base/Failure.h"
#include "cli/CliOptions.h"
#include "problems/ProblemSet.h"
#include "records/SheetRecord.h"
#include "records/Store.h"

#include <QString>

#include <memory>
#include <string_view>
#include <vector>

// The store the options name (--records), else TALLOWICK_RECORDS, else the
// user's own; refused as the store refuses it. Opened only to read it when
// `reading` (see TStore::OpenForReading).
base::TExpected<std::unique_ptr<records::TStore>>
OpenCliStore(const std::optional<std::string>& recordsFile, bool reading = false);

// The pupil --pupil and --class-name name.
records::TPupilName CliPupil(const TCliOptions& options);

// With --pupil, the pupil's due facts that fit the request, as many as the
// share --review asks for (25 percent unless given). None without --pupil,
// or when the store cannot be read or does not know the pupil: recording
// says what is wrong once the pages are written.
std::vector<TDrawnProblem> CliReviewProblems(const TCliOptions& options,
                                             const TProblemRequest& request,
                                             std::string_view decimalSeparator);

// The sheet of `set` for the pupil so named, with the page's options and
// the code printed on it.
records::TNewSheet CliSheet(const TCliOptions& options, const TProblemSet& set,
                            std::string_view decimalSeparator, records::TPupilName pupil,
                            QString code);

// Records the sheets in one transaction. A failure (whatever the store's
// reason: a name in more than one class too) says that what was written
// stays written but is not recorded.
base::TExpected<void> RecordCliSheets(const TCliOptions& options,
                                      const std::vector<records::TNewSheet>& sheets);
