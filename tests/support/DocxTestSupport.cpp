/*
 * Helpers shared by the DOCX tests. ReadZip loads an archive held in memory through libzip into a
 * TZipContents of named entries with their sizes, CRC, time and data, which Find and Names then
 * search. XmlError and WordSchemaErrors check parts for well-formedness and against the
 * WordprocessingML schema. WordSchemaErrors and ConvertToPdf both run outside tools through
 * Execute. TTimeZone sets TZ for its lifetime, and MakePage builds bare pages.
 */
#include "support/DocxTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <cstdlib>
#include <ctime>
#include <zip.h>

namespace testsupport {

// Linear search that returns the first entry with that name, so a duplicate name yields the
// earlier one; the pointer stays valid only while Entries is unchanged.
const TZipEntry* TZipContents::Find(const std::string& name) const {
    for (const TZipEntry& entry : Entries)
        if (entry.Name == name)
            return &entry;
    return nullptr;
}

std::vector<std::string> TZipContents::Names() const {
    std::vector<std::string> names;
    for (const TZipEntry& entry : Entries)
        names.push_back(entry.Name);
    return names;
}

// If the archive cannot be opened, Opened stays false and Error is set. Otherwise every entry is
// listed even when its read fails, and Error keeps the last failure. ZIP_CHECKCONS makes libzip
// check the archive's consistency on opening.
TZipContents ReadZip(const QByteArray& archive) {
    TZipContents contents;
    zip_error_t error;
    zip_error_init(&error);
    // Flag 0 leaves the buffer owned by `archive`, which outlives the zip because zip_discard runs
    // before returning.
    zip_source_t* source = zip_source_buffer_create(
        archive.constData(), static_cast<zip_uint64_t>(archive.size()), 0, &error);
    zip_t* zip =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!zip) {
        contents.Error = zip_error_strerror(&error);
        // On a failed open libzip has not taken the source, so it is freed here.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return contents;
    }
    zip_error_fini(&error);
    contents.Opened = true;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
        TZipEntry entry;
        entry.Name = stat.name;
        entry.Method = stat.comp_method;
        entry.Size = stat.size;
        entry.CompressedSize = stat.comp_size;
        entry.Crc = stat.crc;
        entry.ModificationTime = stat.mtime;
        if (zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)) {
            // The buffer is sized from the size recorded for the entry, not from the bytes
            // actually present.
            entry.Data.resize(static_cast<qsizetype>(stat.size));
            const zip_int64_t read = zip_fread(file, entry.Data.data(), stat.size);
            // Reading past the end makes libzip compare the CRC.
            char extra = 0;
            // `more` must be 0; a byte here means the entry is longer than recorded, and -1 means
            // a read or CRC error.
            const zip_int64_t more = zip_fread(file, &extra, 1);
            if (read != static_cast<zip_int64_t>(stat.size) || more != 0)
                contents.Error = zip_error_strerror(zip_file_get_error(file));
            zip_fclose(file);
        } else {
            contents.Error = zip_strerror(zip);
        }
        contents.Entries.push_back(std::move(entry));
    }
    // Closes without writing anything back, since the archive was opened read-only.
    zip_discard(zip);
    return contents;
}

// Empty when the XML is well-formed; otherwise the first error with its line number, because an
// error ends the reading.
QString XmlError(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
    return {};
}

// Little-endian, so the byte at `at` is the low one: 0x34 0x12 gives 0x1234. Both `at` and `at +
// 1` must lie within `bytes`.
std::uint16_t U16At(const QByteArray& bytes, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// Two 16-bit halves, low first: 0x78 0x56 0x34 0x12 gives 0x12345678.
std::uint32_t U32At(const QByteArray& bytes, qsizetype at) {
    return U16At(bytes, at) | static_cast<std::uint32_t>(U16At(bytes, at + 2)) << 16;
}

QString SchemaFolder() {
    return QStringLiteral(TALLOWICK_SCHEMA_DIR);
}

// Channels are merged, so Output holds stdout and stderr in the order received. On a timeout the
// process is killed and awaited so it does not outlive the call. A crash gives ExitCode -1.
TRun Execute(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    TRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.Output = QStringLiteral("timed out: ") + program;
        return run;
    }
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Output = QString::fromLocal8Bit(process.readAll());
    return run;
}

QString WordSchemaErrors(const TZipContents& package, const QString& folder) {
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return QStringLiteral("xmllint is not installed (scripts/setup installs it)");
    QStringList files;
    for (const TZipEntry& entry : package.Entries) {
        const QString name = QString::fromStdString(entry.Name);
        if (!name.startsWith(QLatin1String("word/")) || !name.endsWith(QLatin1String(".xml")))
            continue;
        // Slashes become underscores, so word/styles.xml is written as word_styles.xml directly in
        // `folder` with no subfolders.
        const QString file = QDir(folder).filePath(QString(name).replace(u'/', u'_'));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(entry.Data) != entry.Data.size())
            return QStringLiteral("cannot write ") + file;
        files << file;
    }
    if (files.isEmpty())
        return QStringLiteral("the package has no word/ parts");
    const TRun run = Execute(xmllint,
                             QStringList{QStringLiteral("--noout"), QStringLiteral("--schema"),
                                         SchemaFolder() + "/microsoft/wml-2010.xsd"} +
                                 files,
                             120000);
    return run.ExitCode == 0 ? QString() : run.Output;
}

// nullopt when soffice is not installed, so a caller can skip instead of fail. The user
// installation under `folder` keeps the conversion from using the user's own profile, and the
// limit is five minutes.
std::optional<TRun> ConvertToPdf(const QStringList& files, const QString& folder) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        return std::nullopt;
    const QString profile =
        QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("profile"))).toString();
    return Execute(soffice,
                   QStringList{QStringLiteral("-env:UserInstallation=") + profile,
                               QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                               QStringLiteral("pdf"), QStringLiteral("--outdir"), folder} +
                       files,
                   300000);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// tzset after the change makes the C time functions use the new zone at once; the destructor
// restores the old value or unsets TZ.
TTimeZone::TTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) {
        FOld = old;
        FHadOld = true;
    }
    setenv("TZ", zone, 1);
    tzset();
}

TTimeZone::~TTimeZone() {
    if (FHadOld)
        setenv("TZ", FOld.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

std::unique_ptr<report::TReportPage> MakePage(double width, double height, double left, double top,
                                              double right, double bottom) {
    auto page = std::make_unique<report::TReportPage>();
    page->PaperWidth = width;
    page->PaperHeight = height;
    page->LeftMargin = left;
    page->TopMargin = top;
    page->RightMargin = right;
    page->BottomMargin = bottom;
    return page;
}

} // namespace testsupport
