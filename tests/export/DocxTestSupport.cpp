/*
 * Helpers for the export tests. ReadZip opens a package held in memory with libzip, checks the
 * archive's consistency, and returns every entry with its stored metadata and its fully read data.
 * XmlError parses a part to its end and reports the first XML error with its line. U16At and U32At
 * read little-endian integers out of raw bytes. TTimeZone sets TZ for one scope and puts back the
 * previous value when it ends. MakePage builds a report page from its paper size and margins.
 */
#include "DocxTestSupport.h"

#include <QFile>
#include <QXmlStreamReader>
#include <cstdlib>
#include <ctime>
#include <zip.h>

namespace docxtest {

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

// When the archive opens, Opened is set and every entry is still returned, even if reading one
// fails. Each failure overwrites Error, so Error holds the last failure. The buffer source is
// created without taking ownership of the archive bytes. On a failed open the source is freed
// here; after a successful open, zip_discard releases it.
TZipContents ReadZip(const QByteArray& archive) {
    TZipContents contents;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(
        archive.constData(), static_cast<zip_uint64_t>(archive.size()), 0, &error);
    zip_t* zip =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!zip) {
        contents.Error = zip_error_strerror(&error);
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return contents;
    }
    zip_error_fini(&error);
    contents.Opened = true;
    // A count of -1 on error means the loop does not run.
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
            entry.Data.resize(static_cast<qsizetype>(stat.size));
            const zip_int64_t read = zip_fread(file, entry.Data.data(), stat.size);
            // Reading past the end makes libzip compare the CRC.
            char extra = 0;
            // After exactly stat.size bytes, one more read must return 0. A short read, or a -1
            // from the CRC check, records the file's error.
            const zip_int64_t more = zip_fread(file, &extra, 1);
            if (read != static_cast<zip_int64_t>(stat.size) || more != 0)
                contents.Error = zip_error_strerror(zip_file_get_error(file));
            zip_fclose(file);
        } else {
            contents.Error = zip_strerror(zip);
        }
        contents.Entries.push_back(std::move(entry));
    }
    zip_discard(zip);
    return contents;
}

QString XmlError(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString());
    return {};
}

// This reads the bytes as little-endian, so 0x34, 0x12 gives 0x1234. The byte at + 1 must exist.
std::uint16_t U16At(const QByteArray& bytes, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

// The low half comes first: the bytes 78 56 34 12 give 0x12345678.
std::uint32_t U32At(const QByteArray& bytes, qsizetype at) {
    return U16At(bytes, at) | static_cast<std::uint32_t>(U16At(bytes, at + 2)) << 16;
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether TZ was set, and its value, are saved so the destructor can restore them exactly. tzset
// makes the C time functions read the new zone.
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
    // Before this, TZ is restored to its saved value, or removed if it was unset. tzset then makes
    // later time conversions use that zone again.
    tzset();
}

// The six values are stored on the page unchanged; the caller owns the page that is returned.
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

} // namespace docxtest
