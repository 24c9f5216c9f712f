// Shared helpers of the tests that read DOCX packages: an independent ZIP
// reader (libzip), a well-formedness check with a real XML parser, the
// schema validator, LibreOffice converting packages as a user opens them,
// fixed-layout fields of archive records, and prepared pages built by hand.
#pragma once

#include "report/ReportPage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct TZipEntry {
    std::string Name;
    int Method = -1;
    std::uint64_t Size = 0;
    std::uint64_t CompressedSize = 0;
    std::uint32_t Crc = 0;
    std::int64_t ModificationTime = 0; // seconds since the epoch, as libzip reads it
    QByteArray Data;                   // read through libzip, which checks the CRC
};

struct TZipContents {
    bool Opened = false;
    std::string Error; // libzip's message when opening or reading failed
    std::vector<TZipEntry> Entries;
    const TZipEntry* Find(const std::string& name) const;
    std::vector<std::string> Names() const;
};

// The folder of the schemas of the format.
QString SchemaFolder();

struct TRun {
    int ExitCode = -1;
    QString Output;
};

// Runs a program and waits for it; ExitCode -1 when it crashed or timed out.
TRun Execute(const QString& program, const QStringList& arguments, int timeoutMs = 30000);

// Validates every XML part under word/ of a package with xmllint against
// the WordprocessingML schema; empty when all pass, else xmllint's report.
// The parts are written into `folder`.
QString WordSchemaErrors(const TZipContents& package, const QString& folder);

// Converts DOCX files to PDF with LibreOffice, headless, with a private
// profile in `folder`; the PDFs go to `folder` under the files' base names.
// Empty when soffice is not installed (the caller skips).
std::optional<TRun> ConvertToPdf(const QStringList& files, const QString& folder);

// Reads an archive with libzip, with its consistency checks switched on.
TZipContents ReadZip(const QByteArray& archive);

// Empty when `xml` is well-formed; otherwise the parser's message.
QString XmlError(const QByteArray& xml);

// Little-endian fields of a record in raw archive bytes.
std::uint16_t U16At(const QByteArray& bytes, qsizetype at);
std::uint32_t U32At(const QByteArray& bytes, qsizetype at);

// The whole file, or an empty array when it cannot be read.
QByteArray ReadFile(const QString& path);

// Pins the local time zone (a POSIX TZ value) while it lives.
class TTimeZone {
public:
    explicit TTimeZone(const char* zone);
    ~TTimeZone();
    TTimeZone(const TTimeZone&) = delete;
    TTimeZone& operator=(const TTimeZone&) = delete;

private:
    std::string FOld;
    bool FHadOld = false;
};

// A prepared page of the given paper size and margins (millimetres).
std::unique_ptr<report::TReportPage> MakePage(double width, double height, double left = 10,
                                              double top = 10, double right = 10,
                                              double bottom = 10);

} // namespace testsupport
