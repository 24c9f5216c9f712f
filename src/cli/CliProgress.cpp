#include "cli/CliProgress.h"

#include "cli/CliSignals.h"

#include <ostream>
#include <unistd.h>

void CliProgress::Start(int steps, const QString& text) {
    text_ = text;
    steps_ = steps;
    done_ = 0;
    Show();
}

void CliProgress::Tick() {
    ++done_;
    Show();
}

void CliProgress::Finish() {
    if (shown_)
        err_ << "\r\033[K" << std::flush; // clear the line
}

bool CliProgress::Cancelled() const {
    return Interruption() != 0;
}

bool CliProgress::StderrIsTerminal() {
    return isatty(STDERR_FILENO) == 1;
}

void CliProgress::Show() {
    if (shown_)
        err_ << '\r' << text_.toStdString() << ' ' << done_ << '/' << steps_ << std::flush;
}
