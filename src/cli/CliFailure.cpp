/*
 * Turns a failure into a line on stderr and an exit status by looking its code up in a small
 * table, searched in order. A pending interruption overrides any failure, and a store failure gets
 * its own status whatever its code.
 */
#include "cli/CliFailure.h"

#include "cli/CliSignals.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ostream>
#include <utility>

namespace {

// One row of the table: the failure code, the exit status it gives, and whether its message gets
// the program's prefix.
struct TExit {
    base::TFailureCode Code;
    int Status;
    bool Prefixed; // the message follows "tallowick-cli: "
};

constexpr TExit Exits[] = {
    {base::TFailureCode::fcInput, ExitRefused, false},
    {base::TFailureCode::fcNotANumber, ExitRefused, false},
    {base::TFailureCode::fcConditions, ExitRefused, false},
    {base::TFailureCode::fcUsage, ExitRefused, true},
    {base::TFailureCode::fcStopped, ExitWriteFailed, true},
    {base::TFailureCode::fcWrite, ExitWriteFailed, true},
    {base::TFailureCode::fcPrinter, ExitWriteFailed, true},
};

const TExit& ExitOf(base::TFailureCode code) {
    for (const TExit& exit : Exits)
        if (exit.Code == code)
            return exit;
    // A code the table does not list ends like the last row, with status 1 and the prefix.
    return Exits[std::size(Exits) - 1];
}

} // namespace

int FailureStatus(const base::TFailure& failure, std::ostream& err) {
    // The exit status adds the signal's number to 128, so SIGINT (2) gives 130. SIGPIPE gives the
    // same kind of status but writes no message.
    if (const int signal = Interruption(); signal != 0) {
        if (signal != SIGPIPE)
            err << "tallowick-cli: interrupted; nothing more was written\n";
        return ExitSignalled + signal;
    }
    const TExit& exit = ExitOf(failure.Code);
    err << (exit.Prefixed ? "tallowick-cli: " : "") << failure.Message << '\n';
    return exit.Status;
}

int StoreFailureStatus(const base::TFailure& failure, std::ostream& err) {
    if (Interruption() != 0)
        return FailureStatus(failure, err);
    err << "tallowick-cli: " << failure.Message << '\n';
    return ExitNotRecorded;
}

base::TFailure UsageFailure(std::string message) {
    return base::Failure(base::TFailureCode::fcUsage, std::move(message));
}

base::TExpected<void> FlushOutput(std::ostream& out) {
    out.flush();
    if (out)
        return {};
    // errno is read at once, before the string building below can change it. A value of 0 leaves
    // the message without a reason.
    const int error = errno;
    return base::Failure(
        base::TFailureCode::fcWrite,
        "cannot write standard output" +
            (error != 0 ? std::string(": ") + std::strerror(error) : std::string()),
        {}, error);
}
