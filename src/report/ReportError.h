// The one exception type of the report engine and of export filters, on its
// own so that low-level writers can raise it without the whole report.
#pragma once

#include <stdexcept>

namespace report {

// The general error of the report engine and of export filters.
class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace report
