// Throughput of the ZIP writer on the parts of a large DOCX package,
// against zlib's own deflate of the same bytes in the same run. The ratio
// of the two times is printed at the end (target: within 1.2).

#include "export/ResourceDocuments.h"
#include "export/Zip.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <iostream>
#include <map>
#include <zlib.h>

namespace {

// The parts of a package of `pages` worksheet pages: a document of tables
// with a problem in every cell, its relationships, the fixed documents and
// one small picture per page.
std::vector<std::pair<QString, QByteArray>> PackageParts(int pages) {
    // The fixed seed makes every run build the same bytes, so ratios from different runs compare
    // the same input.
    QRandomGenerator random(7);
    std::vector<std::pair<QString, QByteArray>> parts;
    QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                          "<w:document><w:body>";
    QByteArray rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><Relationships>";
    // Each page is one table of 8 columns by 30 rows, 240 cells with one product each. The 112
    // pages from Parts() give 26,880 cells.
    for (int page = 0; page < pages; ++page) {
        document += "<w:tbl><w:tblPr><w:tblLayout w:type=\"fixed\"/></w:tblPr><w:tblGrid>";
        for (int column = 0; column < 8; ++column)
            document += "<w:gridCol w:w=\"1395\"/>";
        document += "</w:tblGrid>";
        for (int row = 0; row < 30; ++row) {
            document += "<w:tr><w:trPr><w:trHeight w:hRule=\"exact\" w:val=\"522\"/></w:trPr>";
            for (int column = 0; column < 8; ++column) {
                // The upper bound of bounded is exclusive, so a runs from 1 to 999 and b from 1 to
                // 99.
                const int a = random.bounded(1, 1000), b = random.bounded(1, 100);
                document += "<w:tc><w:tcPr><w:tcW w:w=\"1395\" w:type=\"dxa\"/><w:tcBorders>"
                            "<w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" "
                            "w:color=\"#000000\"/></w:tcBorders><w:vAlign w:val=\"center\"/>"
                            "</w:tcPr><w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:r><w:rPr>"
                            "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\"/><w:sz w:val=\"28\"/>"
                            "</w:rPr><w:t xml:space=\"preserve\">  " +
                            QByteArray::number(a) + " \xC3\x97 " + QByteArray::number(b) +
                            " =</w:t></w:r></w:p></w:tc>";
            }
            document += "</w:tr>";
        }
        document += "</w:tbl><w:p><w:pPr><w:sectPr/></w:pPr></w:p>";
        // Relationship ids and image file names share the number page + 1, so picId1 points at
        // media/image1.png.
        rels += "<Relationship Id=\"picId" + QByteArray::number(page + 1) +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                "image\" Target=\"media/image" +
                QByteArray::number(page + 1) + ".png\"/>";
        // The 2,048 random bytes give deflate nothing to gain, so the pictures measure the cost of
        // storing data that does not compress.
        QByteArray picture(2048, '\0');
        for (char& c : picture)
            c = static_cast<char>(random.bounded(256));
        parts.emplace_back(QStringLiteral("/stage/word/media/image%1.png").arg(page + 1), picture);
    }
    document += "</w:body></w:document>";
    rels += "</Relationships>";
    // The document and its relationships can only be added after the loop has finished them, so
    // they follow all the pictures in the part order.
    parts.emplace_back(QStringLiteral("/stage/word/document.xml"), document);
    parts.emplace_back(QStringLiteral("/stage/word/_rels/document.xml.rels"), rels);
    for (const char* name : {docx::StylesResource, docx::FontTableResource, docx::SettingsResource})
        parts.emplace_back(QStringLiteral("/stage/word/") + QString::fromLatin1(name),
                           docx::LoadResourceDocument(QString::fromLatin1(name)));
    return parts;
}

// The parts are built on the first call and shared by both benchmarks. BM_ZipWriter calls this in
// its setup, before its timed loop.
const std::vector<std::pair<QString, QByteArray>>& Parts() {
    static const auto parts = PackageParts(112);
    return parts;
}

// The sum is worked out again on each call. It sizes the archive reservation and gives the
// bytes-processed figure of both benchmarks.
qint64 TotalBytes() {
    qint64 total = 0;
    for (const auto& part : Parts())
        total += part.second.size();
    return total;
}

void BM_ZipWriter(benchmark::State& state) {
    // The buffers own the QBuffer objects, while the list holds raw pointers into them. Both live
    // until the function returns.
    std::vector<std::unique_ptr<QBuffer>> buffers;
    std::vector<std::pair<QString, QIODevice*>> list;
    for (const auto& [name, bytes] : Parts()) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        list.emplace_back(name, buffer.get());
        buffers.push_back(std::move(buffer));
    }
    qint64 archiveSize = 0;
    for (auto _ : state) {
        QByteArray archive;
        // Reserving a quarter of the input keeps the archive from growing in small steps during
        // the timed writes, as long as the output fits in that space.
        archive.reserve(TotalBytes() / 4);
        QBuffer out(&archive);
        out.open(QIODevice::WriteOnly);
        docx::TZipArchive zip;
        // This matches the "/stage/" prefix that every part name carries.
        zip.RootFolder = "/stage/";
        zip.SaveToStreamFromList(out, list);
        archiveSize = archive.size();
        benchmark::DoNotOptimize(archive.data());
    }
    // Throughput counts the input bytes, as BM_ZlibDeflate does, so the two rates compare the same
    // bytes.
    state.SetBytesProcessed(state.iterations() * TotalBytes());
    state.counters["archive_bytes"] = static_cast<double>(archiveSize);
}
BENCHMARK(BM_ZipWriter)->Unit(benchmark::kMillisecond);

// zlib alone: compress every part in zlib's stream format at the default
// level, as the ZIP writer's deflate step would without anything else.
void BM_ZlibDeflate(benchmark::State& state) {
    uLong compressed = 0;
    for (auto _ : state) {
        // The counter is reset on each iteration, so it reports one pass over the parts.
        compressed = 0;
        for (const auto& part : Parts()) {
            const QByteArray& bytes = part.second;
            // compressBound gives the worst-case output size. compress2 then replaces size with
            // the length it actually wrote, which is what adds to compressed.
            uLongf size = compressBound(static_cast<uLong>(bytes.size()));
            std::vector<Bytef> out(size);
            compress2(out.data(), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
                      static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION);
            compressed += size;
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(state.iterations() * TotalBytes());
    state.counters["deflated_bytes"] = static_cast<double>(compressed);
}
BENCHMARK(BM_ZlibDeflate)->Unit(benchmark::kMillisecond);

// Prints the results as usual and then the ratio of the two times (the
// means when the runs are repeated), in wall-clock and in CPU time.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Times are keyed by function name, so a later run of the same benchmark replaces an
            // earlier one. Aggregates other than the mean are ignored.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean")
                continue;
            FTimes[run.run_name.function_name] = {run.GetAdjustedRealTime(),
                                                  run.GetAdjustedCPUTime()};
        }
    }
    // The ratio prints only when both benchmarks ran. With zip at 120 ms and zlib at 100 ms, it
    // prints 1.2.
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto zip = FTimes.find("BM_ZipWriter");
        const auto zlib = FTimes.find("BM_ZlibDeflate");
        if (zip == FTimes.end() || zlib == FTimes.end())
            return;
        std::cout << "package bytes: " << TotalBytes()
                  << "; ZIP writer / zlib deflate: " << zip->second.first / zlib->second.first
                  << " wall-clock, " << zip->second.second / zlib->second.second
                  << " CPU (target <= 1.2)\n";
    }

private:
    // The map goes from function name to (real time, CPU time) in the run's unit. Both benchmarks
    // use milliseconds, so the units cancel in the ratio.
    std::map<std::string, std::pair<double, double>> FTimes;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    // Passing the reporter here routes every run through ReportRuns and then Finalize.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
