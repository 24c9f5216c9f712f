#include "cli/CliProgress.h"

#include "cli/CliSignals.h"

#include <algorithm>
#include <ostream>
#include <unistd.h>

void TCliProgress::Start(int steps, const QString& text) {
    FText = text;
    FSteps = steps;
    FDone = 0;
    Show();
}

void TCliProgress::Tick() {
    ++FDone;
    Show();
}

void TCliProgress::Advance(int done) {
    FDone = done;
    Show();
}

void TCliProgress::Finish() {
    if (FShown)
        FErr << "\r\033[K" << std::flush; // clear the line
}

bool TCliProgress::Cancelled() const {
    return Interruption() != 0;
}

bool TCliProgress::StderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

void TCliProgress::Show() {
    if (FShown)
        FErr << '\r' << FText.toStdString() << ' ' << FDone << '/' << FSteps << std::flush;
}

std::function<bool()> DrawProgress(TCliProgress& progress, int count) {
    const int step = std::max(1, count / 100);
    return [&progress, count, step, drawn = 0]() mutable {
        if (drawn == 0)
            progress.Start(count, report::ProgressWaitText());
        else if (drawn % step == 0)
            progress.Advance(drawn);
        ++drawn;
        return progress.Cancelled();
    };
}
