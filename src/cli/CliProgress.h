// The progress line of tallowick-cli: "请稍候… 12/112" rewritten in place on
// stderr while pages are written or exported, shown only when stderr is a
// terminal. It also tells the page loops when a signal asks them to stop.
#pragma once

#include "report/Progress.h"

#include <functional>
#include <iosfwd>

class TCliProgress final : public report::TProgress {
public:
    // `err` is where the line goes; `shown` whether it is shown at all.
    TCliProgress(std::ostream& err, bool shown) : FErr(err), FShown(shown) {}

    void Start(int steps, const QString& text) override;
    void Tick() override;
    void Finish() override;
    // Moves the count of steps done to `done` and shows it.
    void Advance(int done);

    // True once the program has been interrupted by a signal.
    bool Cancelled() const override;

    // True when the process's stderr is a terminal.
    static bool StderrIsTerminal();

private:
    void Show();

    std::ostream& FErr;
    bool FShown;
    QString FText;
    int FSteps = 0;
    int FDone = 0;
};

// The request's Stopped for a draw of `count` problems: asked before each
// problem, it starts the progress line at the first, moves it on every
// hundredth of the count, and says whether a signal asks the run to stop.
std::function<bool()> DrawProgress(TCliProgress& progress, int count);
