// Interruptions of tallowick-cli: Ctrl-C (SIGINT), SIGTERM, SIGHUP and a
// closed pipe (SIGPIPE) only record the signal. The page loops see it
// between pages and stop, their cleanup removes what was staged, and the
// program ends with 128 + the number of the first signal, unless every file
// was already written whole (then 0). Later signals change nothing: the
// cleanup still runs. A file-size limit (SIGXFSZ) is ignored: the write
// that passes it fails instead.
#pragma once

// Installs the handlers.
void CatchInterruptions();

// The signal caught, 0 while there was none.
int Interruption();
