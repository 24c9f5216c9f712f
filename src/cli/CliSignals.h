// Interruptions of tallowick-cli: Ctrl-C (SIGINT), SIGTERM, SIGHUP and a
// closed pipe (SIGPIPE) only record the signal. The page loops see it
// between pages and stop, their cleanup removes what was staged, and the
// program ends with 128 + the number of the first signal, unless every file
// was already written whole (then 0). Later signals change nothing: the
// cleanup still runs. A file-size limit (SIGXFSZ) is ignored: the write
// that passes it fails instead.
#pragma once

#include <array>
#include <streambuf>

// Installs the handlers.
void CatchInterruptions();

// From now on Ctrl-C, SIGTERM and SIGHUP also break off a read that waits
// for input (practice at the terminal) instead of letting it go on.
void InterruptReads();

// A file descriptor read as a stream that ends where the input ends, fails,
// or a signal breaks off the read (the standard streams read again after a
// signal, so that Ctrl-C would wait for the next line).
class TInterruptibleInput : public std::streambuf {
public:
    explicit TInterruptibleInput(int descriptor) : FDescriptor(descriptor) {}

protected:
    int_type underflow() override;

private:
    int FDescriptor;
    std::array<char, 4096> FBuffer{};
};

// The signal caught, 0 while there was none.
int Interruption();
