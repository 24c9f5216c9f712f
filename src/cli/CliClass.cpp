#include "cli/CliClass.h"

#include "cli/CliDocx.h"
#include "cli/CliProgress.h"
#include "cli/CliSignals.h"
#include "cli/SystemLocale.h"
#include "report/PageOutput.h"
#include "worksheets/ClassList.h"
#include "worksheets/ClassSet.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <exception>
#include <ostream>

namespace {

constexpr int WriteFailed = 1;
constexpr int Refused = 2;

report::TOutputResult WriteClassSet(const TCliOptions& options, const QString& target,
                                    worksheets::TClassSetPages& pages, std::ostream& err) {
    TCliProgress progress(err, TCliProgress::StderrIsTerminal());
    if (progress.Cancelled()) {
        report::TOutputResult cancelled;
        cancelled.Error = report::TOutputError::oeCancelled;
        return cancelled;
    }
    if (options.pdfFile)
        return report::WritePdf(pages, target, pages.Title(), &progress);
    if (options.pngDir)
        return report::WritePngsWhole(pages, target, options.dpi, &progress);
    report::TExportReportInfo info;
    info.Name = pages.Title();
    return WriteDocxPages(pages, info, target, options.openDocx, progress, err);
}

} // namespace

int RunClassSet(const TCliOptions& options, const worksheets::TGenerateRequest& request,
                const QString& target, std::ostream& out, std::ostream& err,
                std::string_view decimalSeparator, const QLocale& locale) {
    const worksheets::TClassList list = worksheets::ReadClassListFile(
        QFile::decodeName(QByteArray::fromStdString(*options.classFile)),
        [] { return Interruption() != 0; });
    if (!list.Ok() && Interruption() != 0)
        return WriteFailed; // the caller reports the interruption
    if (!list.Ok()) {
        err << list.Error.toStdString() << '\n';
        return Refused;
    }
    worksheets::TClassSetRequest classRequest;
    classRequest.Generate = request;
    classRequest.Names = list.Names;
    classRequest.Seed = options.seed ? *options.seed : worksheets::FreshClassSeed();
    classRequest.DecimalSeparator =
        QString::fromUtf8(decimalSeparator.data(), static_cast<qsizetype>(decimalSeparator.size()));
    classRequest.Locale = locale;
    classRequest.Now = FooterClock();
    worksheets::TClassSetPages pages(std::move(classRequest));

    errno = 0;
    const worksheets::TClassSetPlan plan = pages.Plan([&](const worksheets::TPupilProblems& pupil) {
        out << "姓名：" << pupil.Name.toStdString() << '\n';
        for (qsizetype i = 0; i < pupil.Problems.size(); ++i) {
            out << pupil.Problems[i].toStdString();
            if (options.answers)
                out << '\t' << pupil.Answers[i].toStdString();
            out << '\n';
        }
        return out.good() && Interruption() == 0;
    });
    if (!plan.Result.Ok() && Interruption() != 0)
        return WriteFailed; // the caller reports the interruption
    if (!plan.Result.Ok()) {
        err << plan.Result.Message.toStdString() << '\n';
        return Refused;
    }
    out.flush();
    if (Interruption() != 0)
        return WriteFailed; // the caller reports the interruption
    if (!out) {
        const int error = errno;
        err << "tallowick-cli: cannot write standard output"
            << (error != 0 ? std::string(": ") + std::strerror(error) : std::string()) << '\n';
        return WriteFailed;
    }

    report::TOutputResult result;
    try {
        result = WriteClassSet(options, target, pages, err);
    } catch (const std::exception& error) {
        // Whatever the writers raise ends here, after their cleanup ran.
        result.Error = report::TOutputError::oeCannotWrite;
        result.Message = QString::fromUtf8(error.what());
    }
    if (result.Ok() || Interruption() != 0)
        return result.Ok() ? 0 : WriteFailed;
    err << "tallowick-cli: " << result.Message.toStdString() << '\n';
    return WriteFailed;
}
