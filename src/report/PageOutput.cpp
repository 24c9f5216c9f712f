#include "report/PageOutput.h"

#include "report/FileErrors.h"
#include "report/OutputFile.h"
#include "report/PagePainter.h"
#include "report/PdfTextMap.h"

#include <QDir>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace report {

namespace {

constexpr int PdfResolution = 1200;

TOutputResult Failure(TOutputError error, const QString& message) {
    TOutputResult result;
    result.Error = error;
    result.Message = message;
    return result;
}

TOutputResult CannotCreate(const QString& fileName, const QString& reason) {
    return Failure(TOutputError::oeCannotWrite,
                   FileFaultMessage(TFileFault::ffCannotCreate, fileName, reason));
}

TOutputResult CannotWrite(const QString& fileName, const QString& reason) {
    return Failure(TOutputError::oeCannotWrite,
                   FileFaultMessage(TFileFault::ffCannotWrite, fileName, reason));
}

TOutputResult CancelledResult() {
    TOutputResult result;
    result.Error = TOutputError::oeCancelled;
    result.Message = QStringLiteral("cancelled");
    return result;
}

// Removes the pages of an earlier, longer run: every regular file named as
// page `count` + 1 or later would be. Other files stay.
void RemovePagesAfter(QDir dir, int count) {
    static const QRegularExpression pageName(QStringLiteral("^page-(\\d{3,})\\.png$"));
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = pageName.match(name);
        if (!match.hasMatch())
            continue;
        const int number = match.captured(1).toInt();
        if (number > count && PngFileName(number - 1) == name)
            dir.remove(name);
    }
}

QPageSize PaperOf(const TReportPage& page) {
    return QPageSize(QSizeF(page.PaperWidth, page.PaperHeight), QPageSize::Millimeter, QString(),
                     QPageSize::FuzzyMatch);
}

} // namespace

QString PngFileName(int index) {
    return QStringLiteral("page-%1.png").arg(index + 1, 3, 10, QLatin1Char('0'));
}

TOutputResult WritePdf(const TPreparedPages& pages, const QString& fileName, const QString& title,
                       TProgress* progress) {
    const std::unique_ptr<QFileDevice> output = NewOutputDevice(fileName);
    QFileDevice& file = *output;
    if (!file.open(QIODevice::WriteOnly))
        return CannotCreate(fileName, file.errorString());
    // The text of the pages extracts as the characters drawn.
    TPdfTextMapFilter textMap(file);
    textMap.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&textMap);
        writer.setResolution(PdfResolution);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tallowick"));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        const double scale = PdfResolution / UnitsPerInch;
        TNullProgress none;
        TProgress& shown = progress ? *progress : none;
        const auto finish = OpenProgress(shown, pages.Count());
        if (pages.Count() > 0)
            writer.setPageSize(PaperOf(*pages.Page(0)));
        QPainter painter;
        if (!painter.begin(&writer))
            return CannotWrite(fileName, file.errorString());
        for (int i = 0; i < pages.Count(); ++i) {
            if (shown.Cancelled())
                return CancelledResult(); // the temporary file goes unsaved
            const auto page = pages.Page(i);
            if (i > 0) {
                writer.setPageSize(PaperOf(*page));
                writer.newPage();
            }
            PaintPage(painter, *page, scale, scale, {}, vsExport);
            shown.Tick();
        }
        painter.end();
    }
    if (!textMap.Finish())
        return CannotWrite(fileName, file.errorString());
    textMap.close();
    if (!CommitOutput(file))
        return CannotWrite(fileName, file.errorString());
    TOutputResult result;
    result.FilesWritten = 1;
    return result;
}

TOutputResult WritePngs(const TPreparedPages& pages, const QString& folder, double dpi,
                        TProgress* progress) {
    TOutputResult result;
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        return Failure(
            TOutputError::oeCannotCreateFolder,
            QStringLiteral("无法建立文件夹“%1”。").arg(QDir::toNativeSeparators(folder)));
    TNullProgress none;
    TProgress& shown = progress ? *progress : none;
    const auto finish = OpenProgress(shown, pages.Count());
    for (int i = 0; i < pages.Count(); ++i) {
        if (shown.Cancelled())
            return CancelledResult();
        const QString fileName = dir.filePath(PngFileName(i));
        const std::unique_ptr<QFileDevice> file = NewOutputDevice(fileName);
        if (!file->open(QIODevice::WriteOnly))
            return CannotCreate(fileName, file->errorString());
        QImageWriter writer(file.get(), "png");
        if (!writer.write(RenderPage(*pages.Page(i), dpi)))
            return CannotWrite(fileName, file->error() != QFileDevice::NoError
                                             ? file->errorString()
                                             : writer.errorString());
        if (!CommitOutput(*file))
            return CannotWrite(fileName, file->errorString());
        ++result.FilesWritten;
        shown.Tick();
    }
    RemovePagesAfter(dir, pages.Count());
    return result;
}

} // namespace report
