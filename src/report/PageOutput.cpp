#include "report/PageOutput.h"

#include "report/DocumentTime.h"
#include "report/FileErrors.h"
#include "report/OutputFile.h"
#include "report/PagePainter.h"
#include "report/PdfTextMap.h"
#include "report/PdfTidy.h"
#include "report/ReportError.h"
#include "report/ScopeGuard.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPagedPaintDevice>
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

base::TFailure CannotCreate(const QString& fileName, const QString& reason) {
    return OutputFailure(FileFaultMessage(TFileFault::ffCannotCreate, fileName, reason), fileName);
}

base::TFailure CannotWrite(const QString& fileName, const QString& reason, int errnum = 0) {
    return OutputFailure(FileFaultMessage(TFileFault::ffCannotWrite, fileName, reason), fileName,
                         errnum);
}

base::TFailure Cancelled() {
    return base::Failure(base::TFailureCode::fcStopped, "cancelled");
}

// Removes the pages of an earlier, longer run: every regular file named as
// page `count` + 1 or later would be. Other files stay.
void RemovePagesAfter(QDir dir, int count) {
    static const QRegularExpression PageName(QStringLiteral("^page-(\\d{3,})\\.png$"));
    for (const QString& name : dir.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = PageName.match(name);
        if (!match.hasMatch())
            continue;
        const int number = match.captured(1).toInt();
        if (number > count && PngFileName(number - 1) == name)
            dir.remove(name);
    }
}

base::TFailure CannotMakeFolder(const QString& folder) {
    return OutputFailure(FolderFaultMessage(folder), folder);
}

QPageSize PaperOf(const TReportPage& page) {
    return QPageSize(QSizeF(page.PaperWidth, page.PaperHeight), QPageSize::Millimeter, QString(),
                     QPageSize::FuzzyMatch);
}

// Writes every page into `into` as page-001.png onward, naming the files
// in messages as they are named in `shown`; the number of pages written. A
// page whose name in `shown` is not a regular file (a pipe, a device) is
// written there directly.
base::TExpected<int> WritePngFiles(TPageSequence& pages, const QDir& into, const QDir& shown,
                                   double dpi, TProgress* progress) {
    int written = 0;
    TProgress& display = ProgressOrNone(progress);
    const auto finish = OpenProgress(display, pages.Count());
    for (int i = 0; i < pages.Count(); ++i) {
        if (display.Cancelled())
            return Cancelled();
        const QString shownName = shown.filePath(PngFileName(i));
        const QString fileName =
            IsDirectTarget(shownName) ? shownName : into.filePath(PngFileName(i));
        const std::unique_ptr<QFileDevice> file = NewOutputDevice(fileName);
        if (!OpenOutput(*file, [&] { return display.Cancelled(); }))
            return display.Cancelled() ? Cancelled() : CannotCreate(shownName, file->errorString());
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
        ++written;
        display.Tick();
    }
    return written;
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
            return CannotWrite(target, QString::fromLocal8Bit(std::strerror(errno)), errno);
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
        return display.Cancelled() ? Cancelled() : CannotCreate(fileName, file.errorString());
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
                return Cancelled(); // the temporary file goes unsaved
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
    return {};
}

TOutputResult WriteDevice(TPageSequence& pages, QPagedPaintDevice& device, TProgress* progress) {
    const int count = pages.Count();
    if (count == 0)
        return {};
    const auto cannotPrint = [] {
        return base::Failure(base::TFailureCode::fcPrinter, "打印机无法开始打印。");
    };
    TProgress& display = ProgressOrNone(progress);
    const auto finish = OpenProgress(display, count);
    QPainter painter;
    if (!painter.begin(&device))
        return cannotPrint();
    const double scale = device.logicalDpiX() / UnitsPerInch;
    for (int i = 0; i < count; ++i) {
        if (display.Cancelled()) {
            painter.end();
            return Cancelled();
        }
        if (i > 0)
            device.newPage();
        if (const std::unique_ptr<TPreparedPage> page = pages.Page(i)) {
            painter.save();
            PaintPage(painter, *page, scale, scale, {}, vsPrint);
            painter.restore();
        }
        display.Tick();
    }
    if (!painter.end())
        return cannotPrint();
    return {};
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
    // A folder made for this run goes again unless the run ends whole, also
    // when a page that cannot be made raises its error.
    bool whole = false;
    const TScopeGuard removeMade([&]() noexcept {
        if (!whole && !existed)
            QDir().rmdir(folder);
    });
    base::TExpected<int> written = 0;
    {
        QTemporaryDir staging(dir.filePath(QStringLiteral(".tallowick-XXXXXX")));
        if (!staging.isValid())
            written = CannotCreate(dir.filePath(PngFileName(0)), staging.errorString());
        else
            written = WritePngFiles(pages, QDir(staging.path()), dir, dpi, progress);
        if (written) {
            if (TOutputResult placed = PutPagesInPlace(QDir(staging.path()), dir, *written);
                !placed)
                written = placed.Error();
        }
    }
    if (!written)
        return written.Error();
    RemovePagesAfter(dir, *written);
    whole = true;
    return {};
}

} // namespace report
