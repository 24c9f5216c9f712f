// Byte identity of every output: for a table of settings and seeds, the
// real tallowick-cli runs under a pinned locale, time zone, footer date and
// font set, and the hashes of what it writes must stay those recorded here:
// the text on standard output, every part of the DOCX (its creation and
// change times masked), the pixels of the PNG pages, and the PDF as a reader
// sees it (its pages rendered by poppler, and its text).
//
// A change that alters an output on purpose records the new hashes: run the
// test with TALLOWICK_IDENTITY_RECORD=1 and paste the rows it prints.
#include "support/DocxTestSupport.h"
#include "support/PdfTools.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

namespace {

// 2026-12-15 12:00 UTC: the footer's date on every machine.
constexpr const char* FooterEpoch = "1797336000";

// Five 16-hex-digit hash prefixes, one per output. They appear in the order the record line prints
// them and in the order each Cases row lists them.
struct THashes {
    std::string Stdout;
    std::string Docx;
    std::string Png;
    std::string PdfPages;
    std::string PdfText;
};

// Name also becomes the test's name in INSTANTIATE_TEST_SUITE_P. Arguments leave out --seed, the
// class options and the output options, because Run adds those.
struct TIdentityCase {
    const char* Name;
    std::vector<const char*> Arguments; // besides the outputs
    bool Class = false;                 // a class set of three pupils
    // The recorded values that the hashes of the current run must equal.
    THashes Hashes;
};

// Test lists name a case by its name, not by its bytes.
void PrintTo(const TIdentityCase& c, std::ostream* out) {
    *out << c.Name;
}

// clang-format off
const TIdentityCase Cases[] = {
    {"decompose", {"--type", "0", "--count", "30"}, false,
     {"0329059eec0ae90c", "e6c8ee4afd340d39", "c08442de95acfc99", "004ad06ce0bea146", "356c8bdb75f3c86c"}},
    {"add", {"--type", "1", "--count", "30"}, false,
     {"4f7906c78dd394dd", "5f694a1e02b6ed64", "db57dda0d63fa23b", "e109185e4eec6f7c", "175eb1ae319e5a83"}},
    {"subtract", {"--type", "2", "--count", "30"}, false,
     {"11b6cef6677d7e51", "498ac33770266c8c", "df0410e57ae0f8a8", "afdc23b4be269079", "871fbd0eac5fff00"}},
    {"chain_add", {"--type", "3", "--count", "30"}, false,
     {"fd3b2ad58a27655d", "c6eafbf838ea1604", "d8bad231d1b72d41", "54088d5ba3a10adc", "e5ce5df277691d22"}},
    {"chain_subtract", {"--type", "4", "--count", "30"}, false,
     {"ceb5a4190d5a85c1", "ab7bc1431de034b1", "2a645690832166c1", "d08895d80610eb0a", "d8c45ff4dbd5fb08"}},
    {"add_sub_mix", {"--type", "5", "--count", "30"}, false,
     {"dca5845eacc45c0e", "84226f32b43aec36", "2e2a49ac10b3a354", "2a8155c1b137000d", "ef901d79051b1dc7"}},
    {"reverse_add", {"--type", "6", "--count", "30"}, false,
     {"4a2da5bfbe4e6c34", "5cbba6590ed6e597", "e88f5ccfdcc0d9ed", "528dc04b5d859da5", "700fba863e11ecb0"}},
    {"reverse_subtract", {"--type", "7", "--count", "30"}, false,
     {"01a74c57b17f26fa", "9cabbdbbe3f69787", "8de63cabd3d1492b", "3075fb4c161978ec", "16bdd968d614c599"}},
    {"multiply", {"--type", "8", "--count", "30"}, false,
     {"80709c25c913225f", "d117d1f42ac0dfa9", "b945914a88f3a23a", "fa9ab128becb7e94", "2193175d66316a51"}},
    {"divide", {"--type", "9", "--count", "30"}, false,
     {"02230699e6620880", "dcc21ac5556fa089", "477e5497bd4376f9", "dfe8dfab64433a15", "545bfc3f6d6707c7"}},
    {"mul_div_mix", {"--type", "10", "--count", "30"}, false,
     {"b8abb2b738a40c29", "f0317c4b21ad012d", "a0c8ed3041b60e55", "d93281baf71f90fe", "25a2c7c0c81354d4"}},
    {"four_op_mix", {"--type", "11", "--count", "30"}, false,
     {"7f0250d77480959c", "191e19711d0c633a", "ba16bf13e6ad60fe", "2e3e04feac2863b0", "8f0f2536452f456f"}},
    {"add_answers", {"--type", "1", "--count", "13", "--answers"}, false,
     {"c0f6f74e85227893", "54edb6b2ce457d8a", "88728dc188464b1a", "bce9039568358232", "cd23f66ca049bb9a"}},
    {"subtract_answers", {"--type", "2", "--count", "13", "--answers"}, false,
     {"4db6740e5a51c0f1", "bac888de9d4f846a", "ce69f6723e029ce9", "63fbedd23052dd83", "e577c3183e109ba8"}},
    {"chain_add_answers", {"--type", "3", "--count", "13", "--answers"}, false,
     {"54f378b67c75da0d", "b755b9195126b66f", "cb4edf29355621a9", "4581b9bd43715dc6", "ba5d93bc7870b737"}},
    {"chain_subtract_answers", {"--type", "4", "--count", "13", "--answers"}, false,
     {"427af194fbabf19b", "e71233eb9d6e0036", "323b85bdb839d3f3", "d862fd951c61ea05", "171ef9f5abc6906a"}},
    {"add_sub_mix_answers", {"--type", "5", "--count", "13", "--answers"}, false,
     {"201b62965fbc01c3", "c0b469ab3e1c0b5b", "1cd3702c39abbff4", "f52f13afb91b8183", "6ee7d5f936bf2349"}},
    {"reverse_add_answers", {"--type", "6", "--count", "13", "--answers"}, false,
     {"8bb79b810d8f8751", "8f3921764bb63b1e", "785a6ad521936ad6", "da15b7ecbb57cfd7", "93a1ec20cb34e23d"}},
    {"reverse_subtract_answers", {"--type", "7", "--count", "13", "--answers"}, false,
     {"c15f90af12f8888d", "bcca89f7518df4df", "e44ae559077e748a", "d22a97e5f8dc6594", "fbfb2776dca24d3a"}},
    {"multiply_answers", {"--type", "8", "--count", "13", "--answers"}, false,
     {"692faffe433eb63b", "af9f4ae78026869f", "78f5e77b1febfe2a", "7a38c48579a6e524", "ce393ccce5c0e561"}},
    {"divide_answers", {"--type", "9", "--count", "13", "--answers"}, false,
     {"157f7dfd789e7587", "d112e6bff2fbb0f3", "6220fcfc4620afca", "21b7abb8bcf062e8", "dc50090579e84e2c"}},
    {"mul_div_mix_answers", {"--type", "10", "--count", "13", "--answers"}, false,
     {"3ad61344112e4be1", "782a475db139a09d", "82cd475ed3e7137f", "5d226be48f1184db", "1534edfcaecc2f9a"}},
    {"four_op_mix_answers", {"--type", "11", "--count", "13", "--answers"}, false,
     {"32c132fc347c8d52", "ddaa3eacf8ee0913", "82296c13eb42884a", "22a5618189bb7a2d", "e67a377f02db39fe"}},
    {"top_student", {"--type", "11", "--count", "120", "--top-student"}, false,
     {"b0ea0d4f97e01c82", "e0cb07e3d6916c61", "6b93986517729ad4", "73988ef5155e29cd", "f1f02ea49c2ed133"}},
    {"top_student_answers", {"--type", "8", "--count", "100", "--top-student", "--answers"}, false,
     {"9c2a1ad2a261d8ef", "b77be32c2b8d68b2", "de7ff36d40eb71df", "58b5885de59676d1", "8e7a996b288391d0"}},
    {"decimals_fixed", {"--type", "1", "--count", "20", "--decimals", "fixed", "--places", "2", "--answers"}, false,
     {"e2539024e4d0a542", "58dc18a5de3be17c", "1aa0c89892b3107c", "3abc2a684d6e34bb", "8bd560839f11fc6f"}},
    {"decimals_fixed_divide", {"--type", "9", "--count", "20", "--decimals", "fixed", "--places", "1", "--answers"}, false,
     {"ade78c2fdd9fcf25", "e2d7087ca454488c", "c15fb7d3caf26299", "072287f28f2df8a9", "f5db70075e66e2ce"}},
    {"decimals_upto", {"--type", "10", "--count", "20", "--decimals", "upto", "--places", "3", "--answers"}, false,
     {"b9d934ae176f57fc", "9564d84b68d187c4", "05e4e9b0b562b5ee", "c607efb538d88ce9", "709008557402f25a"}},
    {"decimals_upto_reverse", {"--type", "7", "--count", "20", "--decimals", "upto", "--places", "2"}, false,
     {"5ba522d573c7eb8f", "a271e7a54bc15aae", "32b3efb1b961b827", "536c7a6815f28fc7", "b19212f1cb01df85"}},
    {"regroup_every", {"--type", "1", "--count", "20", "--regroup", "every", "--answers"}, false,
     {"f7dfede7104bc072", "40adb500cbe423c0", "63864ebb26b9e875", "5ab80f563f867088", "6da4cb1d207bdd90"}},
    {"regroup_none", {"--type", "4", "--count", "20", "--regroup", "none", "--answers"}, false,
     {"573beec10707162a", "964709692ab17694", "2a079f205a21821b", "d56ee9c9dae14809", "7ffc6b723a27653f"}},
    {"max_result", {"--type", "5", "--count", "20", "--max-result", "50", "--answers"}, false,
     {"1e037dd392abf235", "69c5717e15f57049", "b284f079a001da94", "5e4e44f6f856aca2", "144fc9922f32aee5"}},
    {"division_exact", {"--type", "9", "--count", "20", "--division", "exact", "--answers"}, false,
     {"cb6b8a350e696bb4", "5d548400017deaa7", "dc7b49a2d89e0cca", "246042881dafa477", "ea974704f49f07cc"}},
    {"division_exact_mixed", {"--type", "11", "--count", "20", "--division", "exact", "--regroup", "none"}, false,
     {"f6784cbab7a5cf96", "83253a101a88ed11", "7f17a5549ae809c6", "8fbaf8aded9611c2", "3c73d77429988ffc"}},
    {"division_remainder", {"--type", "9", "--count", "20", "--division", "remainder"}, false,
     {"26411312f02d99bb", "4177a2c64fc38608", "e4ea1d985a675536", "4b792a975fa258eb", "a69f5fb11dbef36a"}},
    {"unique", {"--type", "8", "--from", "1", "--to", "9", "--count", "60", "--unique", "--answers"}, false,
     {"491656c0bc558f7d", "ff75cbd2e85850a6", "acf25f445023be9c", "26168fe4456bcb2e", "b7da70859d5e83b1"}},
    // The answer booklet packs the three keys onto one page.
    {"class_set", {"--type", "8", "--count", "12", "--answers"}, true,
     {"278c48672d3cc49f", "09a074c66051d0ca", "031bf90c827142b2", "01b31de77ce2649b", "63afb19bd819a601"}},
};
// clang-format on

QString Hash(const QByteArray& bytes) {
    // SHA-256 of the bytes in hex, cut to its first 16 digits (64 bits). Every recorded hash in
    // Cases has this form.
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16));
}

// The pixels of an image with its size and resolution, not its encoding.
void AddImage(QCryptographicHash& hash, const QString& file) {
    // Converting to ARGB32 means equal pixels give equal bytes, whatever pixel format or
    // compression the PNG was saved with.
    const QImage image = QImage(file).convertToFormat(QImage::Format_ARGB32);
    // An unreadable file fails the expectation, but hashing still goes on and adds a 0x0 header.
    EXPECT_FALSE(image.isNull()) << file.toStdString();
    // Adds the size and resolution as text before the pixels. For example, a 2 by 3 image at 3780
    // dots per metre adds "2x3@3780,3780;", so a change in size or resolution alters the hash even
    // if the pixel bytes do not.
    hash.addData(QStringLiteral("%1x%2@%3,%4;")
                     .arg(image.width())
                     .arg(image.height())
                     .arg(image.dotsPerMeterX())
                     .arg(image.dotsPerMeterY())
                     .toLatin1());
    // Each row adds width × 4 bytes, one ARGB32 value per pixel, top row first.
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)),
                                    static_cast<qsizetype>(image.width()) * 4));
}

// Every PNG of a folder, in name order.
QString ImagesHash(const QString& folder) {
    // Each file adds its name and then its pixels. Renaming, adding or dropping a page therefore
    // changes the hash.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    // An empty folder fails the expectation and hashes to the digest of no data.
    EXPECT_FALSE(files.isEmpty()) << folder.toStdString();
    for (const QString& file : files) {
        hash.addData(file.toUtf8());
        AddImage(hash, dir.filePath(file));
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// Every part of the package in archive order; the times of docProps/core.xml
// are the moment of writing and are masked.
QString DocxHash(const QString& file) {
    // Entries are hashed in archive order, so a reordered package changes the hash even if every
    // part is unchanged.
    const testsupport::TZipContents package = testsupport::ReadZip(testsupport::ReadFile(file));
    EXPECT_TRUE(package.Opened) << package.Error;
    // Keeps the opening tag and the "</dcterms:" that follows, dropping the text between them. For
    // example, <dcterms:created x="y">T</dcterms:created> becomes <dcterms:created
    // x="y"></dcterms:created>.
    static const QRegularExpression times(
        QStringLiteral("(<dcterms:(created|modified)[^>]*>)[^<]*(</dcterms:)"));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const testsupport::TZipEntry& entry : package.Entries) {
        QByteArray data = entry.Data;
        // Only docProps/core.xml is masked; every other part is hashed exactly as written.
        if (entry.Name == "docProps/core.xml")
            data = QString::fromUtf8(data).replace(times, QStringLiteral("\\1\\3")).toUtf8();
        // A NUL byte ends each name, so the boundary between name and data is fixed. A name "a"
        // with data "bc" then hashes differently from a name "ab" with data "c".
        hash.addData(QByteArray::fromStdString(entry.Name + '\0'));
        hash.addData(data);
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

// Each parameter gets its own temporary folder, FFolder. The class list, the three outputs and the
// rendered PDF pages are all written there before Outputs hashes them.
class TIdentity : public testing::TestWithParam<TIdentityCase> {
protected:
    // Runs the program with the case's arguments and `outputs`; its stdout.
    QByteArray Run(const QStringList& outputs) {
        // Arguments go in this order: the case's own arguments, the fixed seed, the class options
        // when Class is set, then the outputs.
        QStringList arguments;
        for (const char* argument : GetParam().Arguments)
            arguments << QString::fromUtf8(argument);
        // A fixed seed makes each run draw the same problems.
        arguments << QStringLiteral("--seed") << QStringLiteral("20261215");
        // A recorded class set carries a fresh code on every pupil's pages:
        // the pinned pages are those of a class set left out of the records.
        if (GetParam().Class)
            arguments << QStringLiteral("--class") << Path("class.txt")
                      << QStringLiteral("--no-record");
        arguments << outputs;
        // Starts from the caller's environment but removes every LC_ variable and LANGUAGE, so
        // that only the pinned LANG decides the locale.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys())
            if (name.startsWith(QLatin1String("LC_")) || name == QLatin1String("LANGUAGE"))
                environment.remove(name);
        environment.insert(QStringLiteral("LANG"), QStringLiteral("zh_CN.UTF-8"));
        environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        environment.insert(QStringLiteral("TALLOWICK_SHEET_EPOCH"), QLatin1String(FooterEpoch));
        // TALLOWICK_IDENTITY_FONTS and TALLOWICK_CLI_PATH are used inside QStringLiteral, so the
        // build must define them as string literals.
        environment.insert(QStringLiteral("FONTCONFIG_FILE"),
                           QStringLiteral(TALLOWICK_IDENTITY_FONTS));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TALLOWICK_CLI_PATH), arguments);
        // Waits up to 300000 ms. A timeout fails the expectation, but the output read so far is
        // still returned and hashed.
        EXPECT_TRUE(process.waitForFinished(300000));
        // On a non-zero exit, the failure message carries the program's standard error.
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }

    // Joins a name onto the fixture's temporary folder.
    QString Path(const char* name) const { return FFolder.filePath(QLatin1String(name)); }

    // The hashes of this run's outputs.
    THashes Outputs() {
        // A class case runs once per output. Each later run must print the same standard output as
        // the first, and that text is hashed. Other cases write all three outputs in a single run.
        QByteArray out;
        const QString pdf = Path("sheet.pdf"), png = Path("pages"), docx = Path("sheet.docx");
        if (GetParam().Class) {
            QFile list(Path("class.txt"));
            EXPECT_TRUE(list.open(QIODevice::WriteOnly));
            // Three pupil names, one per line, as UTF-8.
            list.write("张小明\n李华\n王芳芳\n");
            list.close();
            out = Run({QStringLiteral("--pdf"), pdf});
            EXPECT_EQ(Run({QStringLiteral("--png"), png}), out);
            EXPECT_EQ(Run({QStringLiteral("--docx"), docx}), out);
        } else {
            out = Run({QStringLiteral("--pdf"), pdf, QStringLiteral("--png"), png,
                       QStringLiteral("--docx"), docx});
        }
        // pdftoppm renders the PDF at 20 dots per inch into PNG files named from the prefix
        // "page". These are hashed like the program's own PNG pages.
        const QString rendered = Path("rendered");
        EXPECT_TRUE(QDir().mkpath(rendered));
        // A non-zero exit from pdftoppm fails the test; its rendered pages are hashed anyway.
        EXPECT_EQ(testsupport::Execute(QStringLiteral("pdftoppm"),
                                       {QStringLiteral("-r"), QStringLiteral("20"),
                                        QStringLiteral("-png"), pdf, rendered + "/page"},
                                       120000)
                      .ExitCode,
                  0);
        // The fields are in the order of THashes.
        return {Hash(out).toStdString(), DocxHash(docx).toStdString(),
                ImagesHash(png).toStdString(), ImagesHash(rendered).toStdString(),
                Hash(testsupport::Poppler("pdftotext", pdf).toUtf8()).toStdString()};
    }

private:
    // Removed with all its contents when the fixture is destroyed.
    QTemporaryDir FFolder;
};

// In record mode the comparisons still run, so a recording run also reports every output that
// differs.
TEST_P(TIdentity, OutputsAreTheRecordedOnes) {
    const TIdentityCase& c = GetParam();
    const THashes now = Outputs();
    // Any value counts, even an empty one or 0, because only the variable's presence is checked.
    if (qEnvironmentVariableIsSet("TALLOWICK_IDENTITY_RECORD"))
        std::cout << "RECORD " << c.Name << " {\"" << now.Stdout << "\", \"" << now.Docx << "\", \""
                  << now.Png << "\", \"" << now.PdfPages << "\", \"" << now.PdfText << "\"}\n";
    // Each entry holds a label plus the current and recorded hash.
    const std::pair<const char*, std::pair<std::string, std::string>> outputs[] = {
        {"the text on standard output", {now.Stdout, c.Hashes.Stdout}},
        {"the DOCX parts", {now.Docx, c.Hashes.Docx}},
        {"the PNG pages", {now.Png, c.Hashes.Png}},
        {"the PDF's rendered pages", {now.PdfPages, c.Hashes.PdfPages}},
        {"the PDF's text", {now.PdfText, c.Hashes.PdfText}},
    };
    // EXPECT rather than ASSERT, so all five outputs are compared and reported in one run.
    for (const auto& [output, hashes] : outputs)
        EXPECT_EQ(hashes.first, hashes.second) << "case " << c.Name << ": " << output << " changed";
}

// Cases are named by Name, so each Name must be unique and made only of letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Settings, TIdentity, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TIdentityCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
