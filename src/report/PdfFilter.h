// The common part of the filters between the PDF writer and the file: the
// bytes the writer writes are held until the filter has rewritten them, then
// handed on to the target; the target's first refusal is kept with its
// reason and ends the passing.
#pragma once

#include <QByteArray>
#include <QIODevice>

namespace report {

class TPdfFilter : public QIODevice {
public:
    explicit TPdfFilter(QIODevice& target) : FTarget(target) {}

    // Writes what is held back; false when the target refused it, now or
    // at an earlier write: the error string then holds the target's reason
    // from that first refusal.
    bool Finish();
    void close() override;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

    // Rewrites the held bytes and passes on what is done with (PassOn),
    // all of them when `all`; false when the target refused them.
    virtual bool Pass(bool all) = 0;
    // Hands the bytes to the target; false, with the target's reason kept,
    // when it refuses them.
    bool PassOn(const char* data, qint64 size);

    QByteArray FHeld; // written, not yet passed on

private:
    QIODevice& FTarget;
    bool FFailed = false; // the target refused a write; nothing more is passed
};

} // namespace report
