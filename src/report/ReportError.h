// The one exception type of the report engine and of export filters, on its
// own so that low-level writers can raise it without the whole report. It
// lives only inside an export: the writer that runs the export turns it into
// the failure it carries.
#pragma once

#include "base/Failure.h"

#include <QString>

#include <stdexcept>
#include <string>

namespace report {

// The general error of the report engine and of export filters.
class TReportError : public std::runtime_error {
public:
    // An output that could not be written (fcWrite), `message` saying why.
    explicit TReportError(const std::string& message)
        : TReportError(base::Failure(base::TFailureCode::fcWrite, message)) {}
    explicit TReportError(const char* message) : TReportError(std::string(message)) {}
    explicit TReportError(base::TFailure failure)
        : std::runtime_error(failure.Message), FFailure(std::move(failure)) {}

    const base::TFailure& Failure() const { return FFailure; }

private:
    base::TFailure FFailure;
};

// The failure of an output that could not be written, naming `path`.
inline base::TFailure OutputFailure(const QString& message, const QString& path = {},
                                    int errnum = 0) {
    return base::Failure(base::TFailureCode::fcWrite, message.toStdString(), path.toStdString(),
                         errnum);
}

} // namespace report
