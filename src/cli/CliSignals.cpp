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
    // Interrupted calls resume; the handler gives way to the default after
    // its first signal.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // Every write to a closed pipe raises one; each must only fail the write
    // (EPIPE), so that the cleanup after it runs.
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

int Interruption() {
    return caught;
}
