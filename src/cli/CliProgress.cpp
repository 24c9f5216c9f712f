/*
 * Keeps a progress line on stderr, rewritten in place with a carriage return, and draws it only
 * when it was constructed to be shown. Cancellation is read from the signal state. DrawProgress
 * adapts the line to a draw: it restarts for each sheet and moves on in steps of a hundredth of
 * the count.
 */
#include "cli/CliProgress.h"

#include "cli/CliSignals.h"

#include <algorithm>
#include <ostream>
#include <unistd.h>

void TCliProgress::Start(int steps, const QString& text) {
    FText = text;
    FSteps = steps;
    FDone = 0;
    if (FShown)
        FErr << "\r\033[K"; // a shorter line than the last leaves nothing of it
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

std::function<bool()> DrawProgress(TCliProgress& progress, const TDrawCounter& counter) {
    // Starting pupil at -1 makes the first call a new sheet. For example, a Count of 250 gives a
    // step of 2, so the line advances at 2, 4, 6 and so on, while any Count under 200 advances on
    // every problem.
    return [&progress, &counter, pupil = -1, drawn = 0]() mutable {
        if (!counter.Shown)
            return progress.Cancelled();
        if (counter.Pupil != pupil) { // a new pupil's sheet starts from 0
            pupil = counter.Pupil;
            drawn = 0;
        }
        if (drawn == 0) {
            QString text = report::ProgressWaitText();
            if (counter.Pupils > 0)
                text += QStringLiteral(" %1/%2").arg(counter.Pupil).arg(counter.Pupils);
            progress.Start(counter.Count, text);
        } else if (drawn % std::max(1, counter.Count / 100) == 0) {
            progress.Advance(drawn);
        }
        ++drawn;
        return progress.Cancelled();
    };
}
