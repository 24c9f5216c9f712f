// What readers find in the files besides the pages: the PDF's fonts and
// dates, the DOCX's language, fonts and times, and the same bytes for the
// same request when SOURCE_DATE_EPOCH fixes the time.
#include "support/CliTestSupport.h"
#include "support/DocxTestSupport.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>

namespace {

using namespace testsupport;

// 2023-11-14 22:13:20 UTC.
constexpr std::int64_t Epoch = 1700000000;

// A fixed seed gives the same problems on every run, so any difference between two runs' files can
// only come from something else, such as the time they carry.
const QStringList Sheet = {"--type", "1", "--count", "30", "--seed", "5", "--answers"};

// Fixes the time at Epoch and puts the program one hour east of UTC, so a date written in local
// time would read 23:13:20 where the checks below expect 22:13:20 in UTC.
QProcessEnvironment EpochEnvironment() {
    QProcessEnvironment environment = ProgramEnvironment();
    environment.insert("SOURCE_DATE_EPOCH", QString::number(Epoch));
    environment.insert("TZ", "CET-1");
    return environment;
}

// Reads one named entry of a DOCX package; a missing entry gives an empty array, so the contains
// checks that use it fail instead of crashing.
QByteArray Part(const QString& docx, const char* name) {
    const TZipContents package = ReadZip(ReadFile(docx));
    const TZipEntry* entry = package.Find(name);
    return entry ? entry->Data : QByteArray();
}

TEST(CliFidelity, SourceDateEpochMakesTwoRunsWriteTheSameFiles) {
    QTemporaryDir folder;
    // Both runs write into the same folder, as 1.pdf and 1.docx, then 2.pdf and 2.docx.
    for (const char* run : {"1", "2"}) {
        const TProgramRun done = RunCliProgram(
            Sheet + QStringList{"--pdf", folder.filePath(QStringLiteral("%1.pdf").arg(run)),
                                "--docx", folder.filePath(QStringLiteral("%1.docx").arg(run))},
            EpochEnvironment());
        ASSERT_EQ(done.status, 0) << done.err;
        // The clock moves on between the runs; the files must not.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    }
    for (const char* type : {"pdf", "docx"}) {
        SCOPED_TRACE(type);
        const QByteArray one = ReadFile(folder.filePath(QStringLiteral("1.%1").arg(type)));
        // Without this, two files that were never written would both read empty and compare equal.
        ASSERT_FALSE(one.isEmpty());
        EXPECT_EQ(one, ReadFile(folder.filePath(QStringLiteral("2.%1").arg(type))));
    }
    const QString pdf = folder.filePath(QStringLiteral("1.pdf"));
    // The date ends in Z although TZ is CET-1, so the zone set in the environment must not shift
    // it.
    EXPECT_TRUE(ReadFile(pdf).contains("/CreationDate (D:20231114221320Z)"));
    EXPECT_THAT(Poppler("pdfinfo", pdf, {"-isodates"}).toStdString(),
                testing::ContainsRegex("CreationDate: +2023-11-14T22:13:20"));
    const QString docx = folder.filePath(QStringLiteral("1.docx"));
    const QByteArray core = Part(docx, "docProps/core.xml");
    EXPECT_TRUE(core.contains(">2023-11-14T22:13:20Z</dcterms:created>")) << core.constData();
    EXPECT_TRUE(core.contains(">2023-11-14T22:13:20Z</dcterms:modified>"));
    // libzip reads the entries' MS-DOS times as local times.
    const TTimeZone utc("UTC0");
    // Every entry of the package, not only core.xml, must carry the fixed time.
    for (const TZipEntry& entry : ReadZip(ReadFile(docx)).Entries)
        EXPECT_EQ(entry.ModificationTime, Epoch) << entry.Name;
}

TEST(CliFidelity, WithoutSourceDateEpochTheFilesCarryTheTimeOfTheRun) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("a.pdf"));
    QProcessEnvironment environment = ProgramEnvironment();
    // A value that is not a number must be passed over rather than taken as zero, which would date
    // the file 1970.
    environment.insert("SOURCE_DATE_EPOCH", "not a number");
    // Two seconds back, so that a date cut to whole seconds still compares later: a run at
    // 10:00:00.9 that is stamped 10:00:00 is still after 09:59:58.9.
    const auto before = QDateTime::currentDateTimeUtc().addSecs(-2);
    ASSERT_EQ(RunCliProgram(Sheet + QStringList{"--pdf", pdf}, environment).status, 0);
    // With -isodates pdfinfo prints the date in ISO form with its offset, which Qt::ISODate parses
    // into a comparable time.
    const QRegularExpressionMatch date = QRegularExpression(QStringLiteral("CreationDate: +(\\S+)"))
                                             .match(Poppler("pdfinfo", pdf, {"-isodates"}));
    ASSERT_TRUE(date.hasMatch());
    EXPECT_GE(QDateTime::fromString(date.captured(1), Qt::ISODate), before);
}

TEST(CliFidelity, PdfFontsAreNamedAsTheSubsetsTheyAre) {
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("a.pdf"));
    const TProgramRun done =
        RunCliProgram({"--type", "0", "--count", "30", "--pdf", pdf}, EpochEnvironment());
    ASSERT_EQ(done.status, 0) << done.err;
    // pdffonts: name, type (two words), encoding, then emb sub uni.
    const QStringList lines = Poppler("pdffonts", pdf).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(lines.size(), 2);
    // Six capitals and a plus sign form the subset tag; groups 3 to 5 are the emb, sub and uni
    // columns, and the line must end with generation 0.
    static const QRegularExpression row(
        QStringLiteral("^([A-Z]{6})\\+(\\S+) .* (yes|no) +(yes|no) +(yes|no) +\\d+ +0$"));
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = row.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        EXPECT_EQ(match.captured(3), "yes") << "embedded: " << line.toStdString();
        EXPECT_EQ(match.captured(4), "yes") << "subset: " << line.toStdString();
    }
    // The names grew; the cross-reference table moved with them, so a
    // strict reader finds every object where the table says.
    const TRun info = Execute(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_EQ(info.ExitCode, 0);
    EXPECT_FALSE(info.Output.contains(QStringLiteral("Error"))) << info.Output.toStdString();
    EXPECT_EQ(PdfPages(pdf), 2);
    const QByteArray bytes = ReadFile(pdf);
    // Latin-1 maps each byte to one character, so the offset matched in the string is also the
    // offset into the bytes.
    const QRegularExpressionMatch start =
        QRegularExpression(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"))
            .match(QString::fromLatin1(bytes));
    ASSERT_TRUE(start.hasMatch());
    const QByteArray table = bytes.mid(start.captured(1).toLongLong());
    EXPECT_TRUE(table.startsWith("xref")) << table.left(12).constData();
    // In-use entries are a ten-digit offset, generation 00000 and n; free entries, marked f, are
    // not matched and so not checked.
    const QRegularExpression entry(QStringLiteral("(\\d{10}) 00000 n"));
    int objects = 0;
    for (const auto& match : entry.globalMatch(QString::fromLatin1(table))) {
        const qsizetype at = match.captured(1).toLongLong();
        // Sixteen bytes are enough for an object header such as "12 0 obj".
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+ 0 obj"))
                        .match(QString::fromLatin1(bytes.mid(at, 16)))
                        .hasMatch())
            << at;
        ++objects;
    }
    // More than 20 checked entries shows that the table was really walked, not matched by chance
    // near its end.
    EXPECT_GT(objects, 20);
}

// The DOCX run in this process, under a given locale.
QString WriteDocx(const QTemporaryDir& folder, const QLocale& locale, const char* separator) {
    const QString docx = folder.filePath(QStringLiteral("a.docx"));
    std::ostringstream out, err;
    std::vector<std::string> arguments = {"--type", "1", "--count", "12",
                                          "--seed", "3", "--docx",  docx.toStdString()};
    EXPECT_EQ(RunCli(arguments, out, err, separator, locale), 0) << err.str();
    return docx;
}

// The footer's date on the first page: the words of its line right of the
// page number, as one box.
QRectF FooterDate(const QString& pdf) {
    // When page 1 holds several slashes, the last one found is used as the page number's.
    std::vector<TWord> line;
    QRectF slash;
    for (const TWord& word : Words(pdf))
        if (word.Page == 1 && word.Text == QLatin1String("/"))
            slash = word.Box;
    QRectF date;
    // Words within 4 points of the slash's line and over 20 points to its right are united;
    // uniting with the empty rectangle it starts as gives the first word's box.
    for (const TWord& word : Words(pdf))
        if (word.Page == 1 && std::abs(word.Box.center().y() - slash.center().y()) < 4 &&
            word.Box.left() > slash.right() + 20)
            date |= word.Box;
    return date;
}

// LibreOffice spaces a Chinese date's digits from its characters unless
// the text says otherwise; the date must be as wide as in our own PDF.
TEST(CliFidelity, DocxFooterDateIsAsNarrowInLibreOfficeAsInThePdf) {
    QTemporaryDir folder;
    const QString docx = WriteDocx(folder, QLocale(QLocale::Chinese, QLocale::China), ".");
    std::ostringstream out, err;
    const QString own = folder.filePath(QStringLiteral("own.pdf"));
    ASSERT_EQ(RunCli({"--type", "1", "--count", "12", "--seed", "3", "--pdf", own.toStdString()},
                     out, err, ".", QLocale(QLocale::Chinese, QLocale::China)),
              0)
        << err.str();
    // LibreOffice writes a.pdf beside a.docx in the same folder, which is read below as the
    // converted file.
    const auto convert = ConvertToPdf({docx}, folder.path());
    ASSERT_TRUE(convert.has_value()) << "LibreOffice is installed by scripts/setup";
    ASSERT_EQ(convert->ExitCode, 0) << convert->Output.toStdString();
    const QString word = folder.filePath(QStringLiteral("a.pdf"));
    // This text shows that the footer date reached the converted file at all.
    EXPECT_TRUE(Poppler("pdftotext", word).contains(QStringLiteral("日星期")));
    const QRectF ownDate = FooterDate(own), wordDate = FooterDate(word);
    // An empty box would have width 0; over 100 points shows that a real date was found in our own
    // PDF.
    ASSERT_GT(ownDate.width(), 100);
    // Within a millimetre; the gaps made it 4 mm wider.
    EXPECT_NEAR(wordDate.width(), ownDate.width(), 72 / 25.4) << wordDate.left();
    EXPECT_NEAR(wordDate.right(), ownDate.right(), 72 / 25.4);
}

TEST(CliFidelity, DocxDeclaresAChineseDocumentInTheLocalesDecimalSymbol) {
    struct Case {
        QLocale Locale;
        const char* Separator;
        const char* Decimal;
        const char* List;
    };
    // The language stays zh-CN in both cases; only the decimal symbol and the list separator
    // follow the locale: "." and "," for China, "," and ";" for Germany.
    const Case cases[] = {
        {QLocale(QLocale::Chinese, QLocale::China), ".", ".", ","},
        {QLocale(QLocale::German, QLocale::Germany), ",", ",", ";"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Decimal);
        QTemporaryDir folder;
        const QString docx = WriteDocx(folder, c.Locale, c.Separator);
        const QByteArray styles = Part(docx, "word/styles.xml");
        EXPECT_TRUE(styles.contains("<w:lang w:val=\"zh-CN\" w:eastAsia=\"zh-CN\""));
        const QByteArray settings = Part(docx, "word/settings.xml");
        EXPECT_TRUE(settings.contains("<w:themeFontLang w:val=\"zh-CN\" w:eastAsia=\"zh-CN\"/>"));
        EXPECT_TRUE(
            settings.contains(QByteArray("<w:decimalSymbol w:val=\"") + c.Decimal + "\"/>"));
        EXPECT_TRUE(settings.contains(QByteArray("<w:listSeparator w:val=\"") + c.List + "\"/>"));
        // None of the three parts may carry another locale's language or a CC value.
        for (const QByteArray& part : {styles, settings, Part(docx, "word/fontTable.xml")})
            EXPECT_FALSE(part.contains("ru-RU") || part.contains("w:val=\"CC\""));
    }
}

TEST(CliFidelity, DocxNamesTheCjkFontWithAChineseFallback) {
    QTemporaryDir folder;
    const QString docx = WriteDocx(folder, QLocale(QLocale::Chinese, QLocale::China), ".");
    // Run fonts are named in the cells' styles and in runs of their own.
    const QByteArray fonts = Part(docx, "word/styles.xml") + Part(docx, "word/document.xml");
    // Captures the eastAsia font of every rFonts element, in the styles and in the document body
    // alike.
    const QRegularExpression eastAsia(QStringLiteral("<w:rFonts [^>]*w:eastAsia=\"([^\"]*)\""));
    int runs = 0;
    for (const auto& match : eastAsia.globalMatch(QString::fromUtf8(fonts))) {
        EXPECT_EQ(match.captured(1), QStringLiteral("Noto Sans CJK SC"));
        ++runs;
    }
    // At least three matches, so that the loop above cannot pass without checking anything.
    EXPECT_GE(runs, 3);
    // Readers without the font pick another of the Chinese (GB2312) charset.
    const QByteArray table = Part(docx, "word/fontTable.xml");
    const qsizetype at = table.indexOf("<w:font w:name=\"Noto Sans CJK SC\">");
    ASSERT_GE(at, 0);
    // The entry runs from its opening tag up to, but not including, the next closing font tag.
    const QByteArray entry = table.mid(at, table.indexOf("</w:font>", at) - at);
    EXPECT_TRUE(entry.contains("<w:charset w:val=\"86\"/>"));
    EXPECT_TRUE(entry.contains("<w:altName "));
}

} // namespace
