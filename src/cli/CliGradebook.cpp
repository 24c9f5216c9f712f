/*
 * Runs the progress command. It finds the pupils named on the command line in the store and may
 * write their PDF report. It then gathers their sheet summaries into a gradebook, which is either
 * printed as tab-separated rows by pupil and kind or written as a CSV file. The CSV headings are
 * translated in the "cli" context, while the tab-separated header printed on stdout stays English.
 */
#include "cli/CliGradebook.h"

#include "cli/CliCommandLine.h"
#include "cli/CliFailure.h"
#include "cli/CliProgressReport.h"
#include "records/Progress.h"
#include "records/Store.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QStringList>

#include <ostream>

namespace {

// Looks the text up in the "cli" context, the same context the QT_TRANSLATE_NOOP marks in this
// file use.
QString Tr(const char* text) {
    return QCoreApplication::translate("cli", text);
}

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}


// An absent --class-name gives nullopt, not an empty name. A given name is trimmed of surrounding
// whitespace, so " 3A " is passed on as "3A".
std::optional<QString> ClassOf(const TCommandLine& line) {
    if (!line.Has("--class-name"))
        return std::nullopt;
    return FromUtf8(line.Value("--class-name")).trimmed();
}

// The pupil named, or every pupil of the class (refused when it has none).
base::TExpected<std::vector<records::TPupil>> PupilsOf(const TCommandLine& line,
                                                       records::TStore& store) {
    // A named pupil is looked up by trimmed name and optional class. A failure of the lookup is
    // returned unchanged.
    if (line.Has("--pupil")) {
        const base::TExpected<records::TPupil> pupil =
            store.FindPupil({FromUtf8(line.Value("--pupil")).trimmed(), ClassOf(line)});
        if (!pupil)
            return pupil.Error();
        return std::vector<records::TPupil>{*pupil};
    }
    base::TExpected<std::vector<records::TPupil>> pupils = store.Pupils(ClassOf(line));
    // An empty list is refused as a usage failure (status 2) naming the class. A failure of the
    // store itself passes through as it is.
    if (pupils && pupils->empty())
        return UsageFailure(Tr(QT_TRANSLATE_NOOP("cli", "there is no class '%1'"))
                                .arg(*ClassOf(line))
                                .toStdString());
    return pupils;
}

base::TExpected<void> WriteCsv(const QString& path, const QByteArray& csv) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file, and only commit replaces the target. A failed open or
    // a short write therefore skips the commit and leaves any existing file untouched.
    if (file.open(QIODevice::WriteOnly) && file.write(csv) == csv.size() && file.commit())
        return {};
    return base::Failure(base::TFailureCode::fcWrite,
                         Tr(QT_TRANSLATE_NOOP("cli", "cannot write %1: %2"))
                             .arg(QDir::toNativeSeparators(path), file.errorString())
                             .toStdString(),
                         path.toStdString());
}

} // namespace

QByteArray GradebookCsv(std::span<const records::TSheetSummary> sheets,
                        const records::TClock& clock) {
    return records::GradebookCsv(
        sheets, clock,
        {Tr(QT_TRANSLATE_NOOP("cli", "pupil")), Tr(QT_TRANSLATE_NOOP("cli", "class")),
         Tr(QT_TRANSLATE_NOOP("cli", "date")), Tr(QT_TRANSLATE_NOOP("cli", "code")),
         Tr(QT_TRANSLATE_NOOP("cli", "kind")), Tr(QT_TRANSLATE_NOOP("cli", "count")),
         Tr(QT_TRANSLATE_NOOP("cli", "right")), Tr(QT_TRANSLATE_NOOP("cli", "wrong")),
         Tr(QT_TRANSLATE_NOOP("cli", "blank")), Tr(QT_TRANSLATE_NOOP("cli", "score (%)"))});
}

base::TExpected<void> ShowProgress(const TCommandLine& line, records::TStore& store,
                                   std::ostream& out, const QLocale& locale) {
    const base::TExpected<std::vector<records::TPupil>> pupils = PupilsOf(line, store);
    if (!pupils)
        return pupils.Error();
    // The report is written before the sheets are read. With both --pdf and --csv, both files are
    // written, and a failed report ends the command before the CSV is made.
    if (line.Has("--pdf"))
        if (base::TExpected<void> written =
                WriteProgressReports(FromUtf8(line.Value("--pdf")), *pupils, store, locale);
            !written)
            return written;
    // For one pupil, the found record's own name and class are used, so the class comes from the
    // store even when --class-name was not given.
    const base::TExpected<std::vector<records::TSheetSummary>> sheets =
        line.Has("--pupil") ? store.Sheets(pupils->front().Name, pupils->front().ClassName)
                            : store.Sheets(std::nullopt, ClassOf(line));
    if (!sheets)
        return sheets.Error();
    const std::vector<records::TSheetSummary> book = records::Gradebook(*sheets);
    if (line.Has("--csv"))
        return WriteCsv(FromUtf8(line.Value("--csv")), GradebookCsv(book, store.Clock()));
    // With --pdf and no --csv, nothing is printed on stdout.
    if (line.Has("--pdf"))
        return {};
    out << "pupil\tclass\tkind\tsheets\tcount\tright\twrong\tblank\tscore\n";
    // Gives one row per pupil and kind of problem. TallyFields supplies the columns after count.
    for (const records::TKindProgress& kind : records::ProgressByKind(book)) {
        const QStringList fields =
            QStringList{kind.Pupil, kind.ClassName, QString::number(kind.Kind),
                        QString::number(kind.Sheets), QString::number(kind.Count)} +
            records::TallyFields(kind.Tally);
        out << fields.join(QLatin1Char('\t')).toStdString() << '\n';
    }
    return {};
}
