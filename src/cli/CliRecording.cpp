/*
 * Connects the command line to the records store. It opens the store the options name, builds the
 * pupil from --pupil and --class-name, and fetches the due facts for review. It also turns a drawn
 * set into a sheet record with the page options and records the sheets in one call.
 */
#include "cli/CliRecording.h"

#include "cli/CliRun.h"
#include "records/Review.h"
#include "worksheets/PrintSize.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonObject>

base::TExpected<std::unique_ptr<records::TStore>>
OpenCliStore(const std::optional<std::string>& recordsFile, bool reading) {
    // The --records text is converted to a QString with the file system's encoding, as
    // QFile::decodeName does for local paths.
    const QString path = recordsFile ? QFile::decodeName(QByteArray::fromStdString(*recordsFile))
                                     : records::DefaultStorePath();
    return reading ? records::TStore::OpenForReading(path) : records::TStore::Open(path);
}

records::TPupilName CliPupil(const TCliOptions& options) {
    // Without --pupil the name is empty, and the class stays unset unless --class-name is given.
    records::TPupilName pupil{QString::fromStdString(options.Pupil.value_or(std::string())),
                              std::nullopt};
    if (options.ClassName)
        pupil.ClassName = QString::fromStdString(*options.ClassName);
    return pupil;
}

std::vector<TDrawnProblem> CliReviewProblems(const TCliOptions& options,
                                             const TProblemRequest& request,
                                             std::string_view decimalSeparator) {
    const int percent = options.ReviewPercent.value_or(records::DefaultReviewPercent);
    // A share of 0 turns review off; without --review the records default applies.
    if (!options.Pupil || percent == 0)
        return {};
    const base::TExpected<std::unique_ptr<records::TStore>> store =
        OpenCliStore(options.RecordsFile, true);
    // A store or book that cannot be read gives no review problems rather than an error, so the
    // set is drawn without them.
    if (!store)
        return {};
    const base::TExpected<records::TMistakesBook> book = (*store)->Book(CliPupil(options));
    if (!book)
        return {};
    // Only facts due by the store clock's today are offered to ReviewProblems, which fits them to
    // the request and the share.
    return records::ReviewProblems(book->Due((*store)->Clock().Today()), request, percent,
                                   decimalSeparator);
}

records::TNewSheet CliSheet(const TCliOptions& options, const TProblemSet& set,
                            std::string_view decimalSeparator, records::TPupilName pupil,
                            QString code) {
    records::TNewSheet sheet = records::SheetOfSet(set, decimalSeparator, std::move(pupil),
                                                   QDateTime::currentDateTimeUtc(),
                                                   QString::fromLatin1(CliVersion.data()));
    sheet.Code = std::move(code);
    // The options of the page, beside those of the draw.
    sheet.Settings.insert(QStringLiteral("title"), QString::fromStdString(options.Title).trimmed());
    sheet.Settings.insert(QStringLiteral("noDate"), options.NoDate);
    const std::string_view size = worksheets::PrintSizeRow(options.PrintSize).Word;
    sheet.Settings.insert(QStringLiteral("printSize"),
                          QString::fromLatin1(size.data(), static_cast<qsizetype>(size.size())));
    return sheet;
}

base::TExpected<void> RecordCliSheets(const TCliOptions& options,
                                      const std::vector<records::TNewSheet>& sheets) {
    base::TExpected<std::unique_ptr<records::TStore>> store = OpenCliStore(options.RecordsFile);
    base::TExpected<std::vector<QString>> recorded =
        store ? (*store)->Record(sheets) : base::TExpected<std::vector<QString>>(store.Error());
    if (recorded)
        return {};
    // The failure keeps the store's code, and only its message is wrapped to say the output was
    // written but not recorded.
    base::TFailure failure = recorded.Error();
    failure.Message = QCoreApplication::translate("cli", "written, but not recorded: %1")
                          .arg(QString::fromStdString(failure.Message))
                          .toStdString();
    return failure;
}
