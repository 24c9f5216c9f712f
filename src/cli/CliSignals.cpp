#include "cli/CliSignals.h"

#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t caught = 0;

// Async-signal-safe: it only stores the number.
void Record(int signal) {
    if (caught == 0)
        caught = signal;
}

} // namespace

void CatchInterruptions() {
    struct sigaction action {};
    action.sa_handler = Record;
    sigemptyset(&action.sa_mask);
    // Interrupted calls resume. The handler stays: a second signal must not
    // end the run before its cleanup, nor cut a finished file's renaming.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // Every write to a closed pipe raises one; each must only fail the write
    // (EPIPE), so that the cleanup after it runs.
    sigaction(SIGPIPE, &action, nullptr);
    // A file-size limit must only fail the write (EFBIG), not end the run
    // with its staging left behind.
    std::signal(SIGXFSZ, SIG_IGN);
}

int Interruption() {
    return caught;
}
