// The generate request the worksheet tests start from: a range, a count and
// a type, everything else at the window's defaults.
#pragma once

#include "worksheets/GenerateJob.h"

namespace testsupport {

inline worksheets::TGenerateRequest Request(const char* start, const char* end,
                                            const QString& count, ::ProblemType type) {
    worksheets::TGenerateRequest request;
    request.StartText = start;
    request.EndText = end;
    request.CountText = count.toStdString();
    request.Type = type;
    return request;
}

} // namespace testsupport
