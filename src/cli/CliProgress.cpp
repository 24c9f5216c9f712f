#include "cli/CliProgress.h"

#include "cli/CliSignals.h"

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
