#include "cli/CliSignals.h"

#include <csignal>
#include <initializer_list>

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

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

void InterruptReads() {
    struct sigaction action {};
    action.sa_handler = Record;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // a waiting read fails with EINTR
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int Interruption() {
    return caught;
}

TInterruptibleInput::int_type TInterruptibleInput::underflow() {
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    // Waits with the signals let through only while waiting, so that one
    // caught just before the wait ends it too.
    sigset_t blocked;
    sigset_t previous;
    sigemptyset(&blocked);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&blocked, signal);
    pthread_sigmask(SIG_BLOCK, &blocked, &previous);
    pollfd waiting{FDescriptor, POLLIN, 0};
    const bool ready = caught == 0 && ppoll(&waiting, 1, nullptr, &previous) > 0;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    const ssize_t got = ready ? ::read(FDescriptor, FBuffer.data(), FBuffer.size()) : 0;
    if (got <= 0)
        return traits_type::eof();
    setg(FBuffer.data(), FBuffer.data(), FBuffer.data() + got);
    return traits_type::to_int_type(*gptr());
}
