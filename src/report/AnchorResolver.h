// What an exporter needs of a report to resolve links to anchors: the
// prepared page that holds an anchor. A report with prepared pages
// implements it.
#pragma once

#include <QString>

namespace report {

class TAnchorResolver {
public:
    virtual ~TAnchorResolver() = default;
    // The number (from 1) of the prepared page holding the anchor.
    virtual int GetAnchorPage(const QString& anchor) const = 0;
};

} // namespace report
