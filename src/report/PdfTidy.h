// Mends what the PDF writer leaves for readers to stumble on: the fonts'
// names lack the subset tag that their descriptors carry, so tools take the
// embedded subsets for whole fonts; and the creation date is the clock's, so
// that two runs of the same request never give the same file. A filter
// between the writer and the file rewrites those lines and moves the offsets
// of the cross-reference table by what the lines grew or shrank.
#pragma once

#include "report/PdfFilter.h"

#include <QByteArray>
#include <QDateTime>

#include <map>
#include <optional>
#include <vector>

namespace report {

class TPdfTidyFilter : public TPdfFilter {
public:
    // `created`, when given, replaces the creation date the writer wrote.
    TPdfTidyFilter(QIODevice& target, std::optional<QDateTime> created);
    ~TPdfTidyFilter() override;

protected:
    // Passes on every whole line held, and the rest too when `all`.
    bool Pass(bool all) override;

private:
    // The line as it is written out (with its line end).
    QByteArray Tidied(const QByteArray& line);
    // Where a byte at `offset` of the writer's output lands in the file.
    qint64 Moved(qint64 offset) const;
    QByteArray MovedOffsetLine(const QByteArray& line, qsizetype digits) const;

    enum class TPart { ppBody, ppXref, ppStartXref };

    std::optional<QDateTime> FCreated;
    qint64 FRead = 0; // bytes of the writer's output passed on
    // (offset in the writer's output, how far every byte from there moved)
    std::vector<std::pair<qint64, qint64>> FMoves;
    std::map<QByteArray, QByteArray> FSubsetNames; // font name -> tagged name
    TPart FPart = TPart::ppBody;
};

} // namespace report
