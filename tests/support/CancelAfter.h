// A progress display that asks to stop once a number of pages are done:
// stands in for the user pressing cancel in the middle of a long write.
#pragma once

#include "report/Progress.h"

namespace testsupport {

class TCancelAfter : public report::TProgress {
public:
    explicit TCancelAfter(int pages) : FPages(pages) {}
    void Start(int, const QString&) override {}
    void Tick() override { ++FDone; }
    void Finish() override {}
    bool Cancelled() const override { return FDone >= FPages; }

private:
    int FPages;
    int FDone = 0;
};

} // namespace testsupport
