#include "cli/CliRun.h"

#include "cli/CliOptions.h"
#include "cli/CliProgress.h"
#include "export/ExportDOCX.h"
#include "problems/Answers.h"
#include "problems/RandomSource.h"
#include "report/PageOutput.h"
#include "worksheets/GenerateJob.h"

#include <ostream>

namespace {

constexpr int kWriteFailed = 1;
constexpr int kRefused = 2;

worksheets::TGenerateRequest RequestOf(const CliOptions& options) {
    worksheets::TGenerateRequest request;
    request.StartText = QString::fromStdString(options.fromText);
    request.EndText = QString::fromStdString(options.toText);
    request.CountText = QString::fromStdString(options.countText);
    request.Type = options.problemType;
    request.TopStudent = options.topStudent;
    request.Decimals = options.decimalMode;
    request.FixedPlaces = options.places;
    request.MaxPlaces = options.places;
    request.Answers = options.answers;
    request.Conditions = options.difficulty;
    return request;
}

// Exports the prepared worksheet as a Word document; the export's errors are
// collected instead of shown in boxes.
report::TOutputResult WriteDocx(const CliOptions& options, report::TReport& sheet,
                                CliProgress& progress) {
    docx::TDOCXExport filter;
    filter.ShowDialog = false;
    filter.FileName = QString::fromStdString(*options.docxFile);
    filter.OpenAfterExport = options.openDocx;
    filter.Progress = &progress;
    sheet.EngineOptions.SilentMode = report::TSilentMode::simSilent;
    sheet.Errors.clear();
    report::ExportReport(sheet, filter);
    report::TOutputResult result;
    if (sheet.Errors.isEmpty() && filter.OutputComplete())
        return result;
    result.Error = report::TOutputError::oeCannotWrite;
    result.Message = sheet.Errors.isEmpty()
                         ? QStringLiteral("无法写入文件“%1”。").arg(filter.FileName)
                         : sheet.Errors.join(QStringLiteral("; "));
    return result;
}

// Prepares the worksheet and writes the files the options ask for.
int WritePages(const CliOptions& options, report::TReport& sheet, const QLocale& locale,
               std::ostream& err) {
    sheet.Locale = locale;
    sheet.PrepareReport();
    CliProgress progress(err, CliProgress::StderrIsTerminal());
    report::TOutputResult result;
    if (options.pdfFile)
        result = report::WritePdf(sheet.PreparedPages(), QString::fromStdString(*options.pdfFile),
                                  sheet.Name, &progress);
    if (result.Ok() && options.pngDir)
        result = report::WritePngs(sheet.PreparedPages(), QString::fromStdString(*options.pngDir),
                                   options.dpi, &progress);
    if (result.Ok() && options.docxFile)
        result = WriteDocx(options, sheet, progress);
    if (result.Ok())
        return 0;
    err << "tallowick-cli: " << result.Message.toStdString() << '\n';
    return kWriteFailed;
}

} // namespace

int RunCli(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
           std::string_view decimalSeparator, const QLocale& locale) {
    const CliParse parse = ParseCliOptions(arguments);
    if (!parse.error.empty()) {
        err << "tallowick-cli: " << parse.error << "\n\n" << CliUsage();
        return kRefused;
    }
    const CliOptions& options = parse.options;
    if (options.help) {
        out << CliUsage();
        return 0;
    }
    if (options.version) {
        out << kCliVersion << '\n';
        return 0;
    }

    if (options.answers && !HasAnswer(options.problemType)) {
        err << "数的分解没有唯一答案，不能附答案（--answers 不能用于 --type 0）！\n";
        return kRefused;
    }

    worksheets::TWorksheets sheets;
    RandomSource random(options.seed ? DeterministicClock(*options.seed) : SteadyClock());
    const worksheets::TGenerateResult generated = worksheets::RunGenerateJob(
        sheets, RequestOf(options), random,
        QString::fromUtf8(decimalSeparator.data(),
                          static_cast<qsizetype>(decimalSeparator.size())));
    if (!generated.Ok()) {
        err << generated.Message.toStdString() << '\n';
        return kRefused;
    }
    const QStringList& problems = sheets.srdtst1.Fields;
    for (qsizetype i = 0; i < problems.size(); ++i) {
        out << problems[i].toStdString();
        if (options.answers)
            out << '\t' << sheets.Answers[i].toStdString();
        out << '\n';
    }
    out.flush();

    if (!options.pdfFile && !options.pngDir && !options.docxFile)
        return 0;
    return WritePages(options, sheets.Worksheet(generated.Worksheet), locale, err);
}
