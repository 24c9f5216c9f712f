#include "report/PageOutput.h"

#include "report/DocumentTime.h"
#include "report/FileErrors.h"
#include "report/OutputFile.h"
#include "report/PagePainter.h"
#include "report/PdfTextMap.h"
#include "report/PdfTidy.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

TOutputResult CannotMakeFolder(const QString& folder) {
    return Failure(TOutputError::oeCannotCreateFolder, FolderFaultMessage(folder));
}

QPageSize PaperOf(const TReportPage& page) {
    return QPageSize(QSizeF(page.PaperWidth, page.PaperHeight), QPageSize::Millimeter, QString(),
                     QPageSize::FuzzyMatch);
}

// Writes every page into `into` as page-001.png onward, naming the files
// in messages as they are named in `shown`. A page whose name in `shown` is
// not a regular file (a pipe, a device) is written there directly.
TOutputResult WritePngFiles(TPageSequence& pages, const QDir& into, const QDir& shown, double dpi,
                            TProgress* progress) {
    TOutputResult result;
    TProgress& display = ProgressOrNone(progress);
    const auto finish = OpenProgress(display, pages.Count());
    for (int i = 0; i < pages.Count(); ++i) {
        if (display.Cancelled())
            return CancelledResult();
        const QString shownName = shown.filePath(PngFileName(i));
        const QString fileName =
            IsDirectTarget(shownName) ? shownName : into.filePath(PngFileName(i));
        const std::unique_ptr<QFileDevice> file = NewOutputDevice(fileName);
        if (!OpenOutput(*file, [&] { return display.Cancelled(); }))
            return display.Cancelled() ? CancelledResult()
                                       : CannotCreate(shownName, file->errorString());
        // Encoded in memory, where it cannot fail for want of room, and then
        // written whole: the file's error, if any, is the system's reason.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(RenderPage(*pages.Page(i), dpi)))
            return CannotWrite(shownName, writer.errorString());
        if (!WriteAll(*file, png) || !CommitOutput(*file))
            return CannotWrite(shownName, WriteFailure(*file));
        ++result.FilesWritten;
        display.Tick();
    }
    return result;
}

// Moves the staged pages over those of the folder, each in one step; the
// pages written in place stay where they are.
TOutputResult PutPagesInPlace(const QDir& staging, const QDir& dir, int count) {
    for (int i = 0; i < count; ++i) {
        const QString staged = staging.filePath(PngFileName(i));
        const QString target = dir.filePath(PngFileName(i));
        if (!QFileInfo::exists(staged))
            continue;
        if (std::rename(QFile::encodeName(staged).constData(),
                        QFile::encodeName(target).constData()) != 0)
            return CannotWrite(target, QString::fromLocal8Bit(std::strerror(errno)));
    }
    return {};
}

} // namespace

QString PngFileName(int index) {
    return QStringLiteral("page-%1.png").arg(index + 1, 3, 10, QLatin1Char('0'));
}

TOutputResult WritePdf(const TPreparedPages& pages, const QString& fileName, const QString& title,
                       TProgress* progress) {
    TPreparedPagesSequence sequence(pages);
    return WritePdf(sequence, fileName, title, progress);
}

TOutputResult WritePdf(TPageSequence& pages, const QString& fileName, const QString& title,
                       TProgress* progress) {
    const std::unique_ptr<QFileDevice> output = NewOutputDevice(fileName);
    QFileDevice& file = *output;
    TProgress& display = ProgressOrNone(progress);
    if (!OpenOutput(file, [&] { return display.Cancelled(); }))
        return display.Cancelled() ? CancelledResult() : CannotCreate(fileName, file.errorString());
    // The font names carry their subset tags, the creation date is
    // SOURCE_DATE_EPOCH's when set, and the text of the pages extracts as the
    // characters drawn.
    TPdfTidyFilter tidy(file, SourceDateEpoch());
    tidy.open(QIODevice::WriteOnly);
    TPdfTextMapFilter textMap(tidy);
    textMap.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&textMap);
        writer.setResolution(PdfResolution);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tallowick"));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        const double scale = PdfResolution / UnitsPerInch;
        const int count = pages.Count();
        const auto finish = OpenProgress(display, count);
        // The first page's paper is set before painting starts.
        std::unique_ptr<TPreparedPage> page = count > 0 ? pages.Page(0) : nullptr;
        if (page)
            writer.setPageSize(PaperOf(*page));
        QPainter painter;
        if (!painter.begin(&writer))
            return CannotWrite(fileName, file.errorString());
        for (int i = 0; i < count; ++i) {
            if (display.Cancelled())
                return CancelledResult(); // the temporary file goes unsaved
            if (i > 0) {
                page = pages.Page(i);
                writer.setPageSize(PaperOf(*page));
                writer.newPage();
            }
            PaintPage(painter, *page, scale, scale, {}, vsExport);
            display.Tick();
        }
        painter.end();
    }
    if (!textMap.Finish())
        return CannotWrite(fileName, textMap.errorString());
    textMap.close();
    if (!tidy.Finish())
        return CannotWrite(fileName, tidy.errorString());
    tidy.close();
    if (!CommitOutput(file))
        return CannotWrite(fileName, WriteFailure(file));
    TOutputResult result;
    result.FilesWritten = 1;
    return result;
}

TOutputResult WritePngs(const TPreparedPages& pages, const QString& folder, double dpi,
                        TProgress* progress) {
    TPreparedPagesSequence sequence(pages);
    return WritePngsWhole(sequence, folder, dpi, progress);
}

TOutputResult WritePngsWhole(TPageSequence& pages, const QString& folder, double dpi,
                             TProgress* progress) {
    const QDir dir(folder);
    const bool existed = dir.exists();
    if (!dir.mkpath(QStringLiteral(".")))
        return CannotMakeFolder(folder);
    TOutputResult result;
    {
        QTemporaryDir staging(dir.filePath(QStringLiteral(".tallowick-XXXXXX")));
        if (!staging.isValid())
            result = CannotCreate(dir.filePath(PngFileName(0)), staging.errorString());
        else
            result = WritePngFiles(pages, QDir(staging.path()), dir, dpi, progress);
        if (result.Ok()) {
            const TOutputResult placed =
                PutPagesInPlace(QDir(staging.path()), dir, result.FilesWritten);
            if (!placed.Ok())
                result = placed;
        }
    }
    if (!result.Ok()) {
        if (!existed)
            QDir().rmdir(folder);
        return result;
    }
    RemovePagesAfter(dir, result.FilesWritten);
    return result;
}

} // namespace report
