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

// Where a draw stands, as the progress line shows it: the problems of one
// sheet, or of the pupil a class set is drawing, each pupil's count
// starting again from 0.
struct TDrawCounter {
    int Count = 0;  // problems a sheet
    int Pupil = 0;  // the pupil drawn, from 1; 0 for a single sheet
    int Pupils = 0; // pupils in the class set
    // False once the draw is over: the pages' later redraws only check for
    // a signal, leaving the line to the pages' own progress.
    bool Shown = true;
};

// The request's Stopped for a draw that `counter` describes: asked before
// each problem, it starts the progress line at a sheet's first problem
// ("请稍候… n/N", after the pupil's "k/n " in a class set), moves it on
// every hundredth of the count, and says whether a signal asks the run to
// stop. `counter` outlives every copy of the function.
std::function<bool()> DrawProgress(TCliProgress& progress, const TDrawCounter& counter);
