/*
 * Builds the progress views from sheet summaries that the store returns. Gradebook orders the
 * summaries, and ProgressByKind folds the marked ones into totals per pupil and kind. ScorePercent
 * and TallyFields turn a tally into figures, and GradebookCsv writes the ordered rows as a
 * spreadsheet file. PupilProgress ties these together for one pupil: it reads their sheets,
 * mistakes book and most missed facts from the store, and stops at the first read that fails.
 */
#include "records/Progress.h"

#include "records/Store.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace records {

std::vector<TSheetSummary> Gradebook(std::vector<TSheetSummary> sheets) {
    // stable_sort keeps sheets that tie on class, pupil and time in the order they came in; the
    // tuple compares the class first, then the pupil, then the time made.
    std::stable_sort(
        sheets.begin(), sheets.end(), [](const TSheetSummary& a, const TSheetSummary& b) {
            return std::tie(a.ClassName, a.Pupil, a.Made) < std::tie(b.ClassName, b.Pupil, b.Made);
        });
    return sheets;
}

std::vector<TKindProgress> ProgressByKind(std::span<const TSheetSummary> sheets) {
    // The key is class, pupil and kind, so each combination collects one entry and the map's own
    // ordering puts the output in that order.
    std::map<std::tuple<QString, QString, int>, TKindProgress> byKind;
    for (const TSheetSummary& sheet : sheets) {
        // Unmarked sheets add nothing: neither the sheet nor its problems are counted.
        if (!sheet.Score)
            continue;
        TKindProgress& kind = byKind[{sheet.ClassName, sheet.Pupil, sheet.Kind}];
        kind.Pupil = sheet.Pupil;
        kind.ClassName = sheet.ClassName;
        kind.Kind = sheet.Kind;
        ++kind.Sheets;
        kind.Count += sheet.Count;
        kind.Tally.Right += sheet.Score->Right;
        kind.Tally.Wrong += sheet.Score->Wrong;
        kind.Tally.Blank += sheet.Score->Blank;
    }
    std::vector<TKindProgress> progress;
    progress.reserve(byKind.size());
    for (auto& [key, kind] : byKind)
        progress.push_back(std::move(kind));
    return progress;
}

std::optional<int> ScorePercent(const TTally& tally) {
    const int count = tally.Right + tally.Wrong + tally.Blank;
    if (count == 0)
        return std::nullopt;
    // Adding count before dividing by 2 × count rounds halves up: 1 right of 8 gives (200 + 8) /
    // 16 = 13 for 12.5, and 2 of 3 gives 403 / 6 = 67.
    return (tally.Right * 200 + count) / (2 * count); // halves up
}

namespace {

// A field as CSV writes it: quoted when it holds a comma, a quote or a line
// break, its quotes doubled.
QString CsvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

// The tally's numbers and score, or empty fields while unmarked.
QStringList TallyFields(const std::optional<TTally>& tally) {
    if (!tally)
        return {QString(), QString(), QString(), QString()};
    const std::optional<int> score = ScorePercent(*tally);
    return {QString::number(tally->Right), QString::number(tally->Wrong),
            QString::number(tally->Blank), score ? QString::number(*score) : QString()};
}

QByteArray GradebookCsv(std::span<const TSheetSummary> sheets, const TClock& clock,
                        const QStringList& header) {
    QStringList lines{header.join(QLatin1Char(','))};
    for (const TSheetSummary& sheet : sheets) {
        // Only the pupil and class pass through CsvField; the date is the clock's calendar day of
        // the time made.
        QStringList fields{CsvField(sheet.Pupil),
                           CsvField(sheet.ClassName),
                           clock.DayOf(sheet.Made).toString(Qt::ISODate),
                           sheet.Code,
                           QString::number(sheet.Kind),
                           QString::number(sheet.Count)};
        fields << TallyFields(sheet.Score);
        lines << fields.join(QLatin1Char(','));
    }
    // The header's byte-order mark goes first; every line ends in CRLF, the last one included.
    return QByteArray("\xEF\xBB\xBF") + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

base::TExpected<TPupilProgress> PupilProgress(TStore& store, const TPupil& pupil) {
    TPupilProgress progress;
    progress.Pupil = pupil;
    const TPupilName name{pupil.Name, pupil.ClassName};
    base::TExpected<std::vector<TSheetSummary>> sheets = store.Sheets(pupil.Name, pupil.ClassName);
    if (!sheets)
        return sheets.Error();
    // store.Sheets gives the newest first; Gradebook turns them oldest first, so front is the
    // first sheet and back the last.
    progress.Sheets = Gradebook(std::move(*sheets));
    for (const TSheetSummary& sheet : progress.Sheets)
        progress.Marked += sheet.Score ? 1 : 0;
    // With no sheets, First and Last stay default-constructed dates.
    if (!progress.Sheets.empty()) {
        progress.First = store.Clock().DayOf(progress.Sheets.front().Made);
        progress.Last = store.Clock().DayOf(progress.Sheets.back().Made);
    }
    progress.Kinds = ProgressByKind(progress.Sheets);
    // name carries the class, so the book and most-missed reads find this pupil even when the name
    // is in several classes.
    const base::TExpected<TMistakesBook> book = store.Book(name);
    if (!book)
        return book.Error();
    progress.Book = book->Entries();
    progress.Due = book->Due(store.Clock().Today());
    base::TExpected<std::vector<TMissedFact>> missed = store.MostMissed(name, MostMissedCount);
    if (!missed)
        return missed.Error();
    progress.MostMissed = std::move(*missed);
    return progress;
}

} // namespace records
