// The progress interface that long operations report to: a window in the
// program, a line on stderr in the command-line tool, nothing in tests.
#pragma once

#include "report/ScopeGuard.h"

#include <QString>

namespace report {

class TProgress {
public:
    virtual ~TProgress() = default;
    // Opens the progress display for `steps` ticks with a text to show.
    virtual void Start(int steps, const QString& text) = 0;
    virtual void Tick() = 0;
    // Closes the display; called once for every Start.
    virtual void Finish() = 0;
    // True once the user has asked to stop; the work ends after its step.
    virtual bool Cancelled() const { return false; }
};

// Shows nothing.
class TNullProgress final : public TProgress {
public:
    void Start(int, const QString&) override {}
    void Tick() override {}
    void Finish() override {}
};

// `progress`, or a display that shows nothing when there is none.
inline TProgress& ProgressOrNone(TProgress* progress) {
    static TNullProgress none; // keeps no state, so one serves every caller
    return progress ? *progress : none;
}

// The text shown while a long preparation runs.
inline QString ProgressWaitText() {
    return QStringLiteral("请稍候…");
}

// Opens `progress` for `steps` ticks with the waiting text and returns the
// guard that closes it when the work ends, also after an error.
inline auto OpenProgress(TProgress& progress, int steps) {
    progress.Start(steps, ProgressWaitText());
    return TScopeGuard([&progress]() noexcept { progress.Finish(); });
}

} // namespace report
