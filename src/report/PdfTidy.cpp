/*
 * Rewrites the writer's output line by line as it passes through: it replaces the creation date
 * with a given one, and it gives a BaseFont name the subset tag that an earlier FontName line
 * showed for the same untagged name. Each line that grows or shrinks records where the output
 * moved from then on. Those records then move the offsets in the cross-reference entries and after
 * startxref. Only lines already passed have records, so an offset is moved by what lay before it
 * in the output read so far.
 */
#include "report/PdfTidy.h"

#include <algorithm>

namespace report {

namespace {

const QByteArray CreationDateKey = "/CreationDate (D:";
const QByteArray FontNameKey = "/FontName /";
const QByteArray BaseFontKey = "/BaseFont /";

// The name after `key` up to the line end, without it.
QByteArray NameAfter(const QByteArray& line, const QByteArray& key) {
    return line.mid(key.size()).trimmed();
}

// A tagged subset name: six capital letters, "+", the font's name.
bool IsSubsetName(const QByteArray& name) {
    // For example "ABCDEF+Name" passes, and the map then takes "Name" to it; a shorter name, or
    // one without "+" in the seventh place, does not.
    if (name.size() < 8 || name[6] != '+')
        return false;
    return std::all_of(name.cbegin(), name.cbegin() + 6,
                       [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace

TPdfTidyFilter::TPdfTidyFilter(QIODevice& target, std::optional<QDateTime> created)
    : TPdfFilter(target), FCreated(std::move(created)) {}

TPdfTidyFilter::~TPdfTidyFilter() = default;

qint64 TPdfTidyFilter::Moved(qint64 offset) const {
    // The last move at or before the offset holds the sum of all before it.
    const auto after = std::upper_bound(FMoves.cbegin(), FMoves.cend(), offset,
                                        [](qint64 o, const auto& move) { return o < move.first; });
    // Example: with moves (120, 5) and (300, 7), offset 110 stays 110, 130 becomes 135 and 310
    // becomes 317.
    return after == FMoves.cbegin() ? offset : offset + std::prev(after)->second;
}

QByteArray TPdfTidyFilter::MovedOffsetLine(const QByteArray& line, qsizetype digits) const {
    bool ok = false;
    const qint64 offset = line.left(digits).toLongLong(&ok);
    if (!ok)
        return line;
    const QByteArray moved = QByteArray::number(Moved(offset));
    // Entries keep their width of ten digits; startxref's number its own.
    const QByteArray padded = digits == 10 ? moved.rightJustified(10, '0') : moved;
    return padded + line.mid(digits);
}

QByteArray TPdfTidyFilter::Tidied(const QByteArray& line) {
    const QByteArray bare = line.trimmed();
    switch (FPart) {
    case TPart::ppXref:
        // In the table, an in-use entry is eighteen characters without its line end: a ten-digit
        // offset, a generation and "n". Free entries and subsection headers pass unchanged, and
        // "trailer" ends the table.
        if (bare == "trailer")
            FPart = TPart::ppBody;
        else if (bare.size() == 18 && bare.endsWith(" n"))
            return MovedOffsetLine(line, 10);
        return line;
    case TPart::ppStartXref:
        FPart = TPart::ppBody;
        // The line after startxref holds only the number, so its whole trimmed length is taken as
        // its digits.
        return MovedOffsetLine(line, bare.size());
    case TPart::ppBody:
        break;
    }
    if (bare == "xref")
        FPart = TPart::ppXref;
    else if (bare == "startxref")
        FPart = TPart::ppStartXref;
    else if (FCreated && line.startsWith(CreationDateKey))
        return CreationDateKey +
               FCreated->toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)\n";
    else if (line.startsWith(FontNameKey)) {
        const QByteArray name = NameAfter(line, FontNameKey);
        if (IsSubsetName(name))
            FSubsetNames[name.mid(7)] = name;
    } else if (line.startsWith(BaseFontKey)) {
        const auto known = FSubsetNames.find(NameAfter(line, BaseFontKey));
        if (known != FSubsetNames.end())
            return BaseFontKey + known->second + "\n";
    }
    return line;
}

bool TPdfTidyFilter::Pass(bool all) {
    QByteArray out;
    qsizetype start = 0;
    while (start < FHeld.size()) {
        qsizetype end = FHeld.indexOf('\n', start);
        if (end < 0) {
            if (!all)
                break;
            end = FHeld.size() - 1;
        }
        const QByteArray line = FHeld.mid(start, end + 1 - start);
        const QByteArray tidied = Tidied(line);
        FRead += line.size();
        if (tidied.size() != line.size()) {
            // FRead is now the writer's offset just past this line, so the move applies from the
            // next line on. Each record carries the sum of all earlier ones, which Moved relies
            // on.
            const qint64 before = FMoves.empty() ? 0 : FMoves.back().second;
            FMoves.emplace_back(FRead, before + tidied.size() - line.size());
        }
        out += tidied;
        start = end + 1;
    }
    FHeld.remove(0, start);
    return PassOn(out.constData(), out.size());
}

} // namespace report
