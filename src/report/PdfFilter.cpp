/*
 * Holds written bytes in FHeld for the subclass's Pass to rewrite and forward. The target's first
 * refusal is kept in FFailed, which stops further writes.
 */
#include "report/PdfFilter.h"

#include "report/OutputFile.h"

namespace report {

qint64 TPdfFilter::writeData(const char* data, qint64 size) {
    if (FFailed)
        return -1;
    FHeld.append(data, size);
    return Pass(false) ? size : -1;
}

bool TPdfFilter::PassOn(const char* data, qint64 size) {
    if (size > 0 && !WriteAll(FTarget, data, size)) {
        FFailed = true;
        setErrorString(WriteFailure(FTarget));
    }
    return !FFailed;
}

bool TPdfFilter::Finish() {
    return !FFailed && Pass(true);
}

void TPdfFilter::close() {
    Finish();
    QIODevice::close();
}

} // namespace report
