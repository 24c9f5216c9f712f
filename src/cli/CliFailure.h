// How a run of tallowick-cli ends when something fails: the one place where
// a failure becomes a line on stderr and an exit status.
#pragma once

#include "base/Failure.h"

#include <iosfwd>
#include <string>

// Exit statuses: done, an output not written, the request refused, and a
// signal's number above Signalled.
inline constexpr int ExitDone = 0;
inline constexpr int ExitWriteFailed = 1;
inline constexpr int ExitRefused = 2;
inline constexpr int ExitNotRecorded = 3; // the store refused or failed
inline constexpr int ExitSignalled = 128;

// Writes the failure's message to `err` and returns the exit status its code
// calls for: the user's settings refused (2; the message as the problems
// and the class list say it), the command line refused (2) and an output not
// written (1), both after "tallowick-cli: ". While a signal caught by
// CatchInterruptions is pending, the run ends as interrupted instead:
// 128 + the signal's number, saying so unless the signal was SIGPIPE.
int FailureStatus(const base::TFailure& failure, std::ostream& err);

// The same for a failure of the records' store (a file that is not a
// database, damaged, of a newer version, or cannot be written): status 3,
// whatever its code, after "tallowick-cli: ".
int StoreFailureStatus(const base::TFailure& failure, std::ostream& err);

// A refused command line (fcUsage) with this message.
base::TFailure UsageFailure(std::string message);

// Flushes `out`; fcWrite when what was written to it is lost (a full disk, a
// closed pipe), with the system's reason from errno, which the caller set to
// 0 before writing.
base::TExpected<void> FlushOutput(std::ostream& out);
