// Recording on the command line and the records commands, on real SQLite
// files: a sheet for a pupil, a class set, marking and listing, the
// refusals that change nothing, a store that fails after the outputs were
// written, and two programs recording into one file at once.
#include "cli/CliRun.h"
#include "records/SheetCode.h"
#include "support/CliTestSupport.h"
#include "support/DocxTestSupport.h"
#include "support/GuiApplication.h"
#include "support/ProgramRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace {

using testsupport::Lines;
using testsupport::Outcome;
using testsupport::RunWith;

// Each test gets its own temporary folder, and every path it uses is built inside it, the SQLite
// store included, so no test sees another's records.
class CliRecords : public testing::Test {
protected:
    // The name is read as UTF-8, so Chinese names such as a class list's file name reach the file
    // system unchanged.
    std::string Path(const char* name) const {
        return folder.filePath(QString::fromUtf8(name)).toStdString();
    }
    // This is the one records file that every command in a test names through --records.
    std::string Store() const { return Path("records.sqlite"); }
    // The store's sheets as `sheets` lists them, header first.
    std::vector<std::string> Sheets(std::vector<std::string> filter = {}) const {
        // Caller options go after "sheets --records <store>". For example, {"--pupil", "小明"} runs
        // "sheets --records <store> --pupil 小明".
        filter.insert(filter.begin(), {"sheets", "--records", Store()});
        const Outcome run = RunWith(filter);
        // A failed listing fails the test but still returns whatever lines were printed, so the
        // caller's own size checks report too.
        EXPECT_EQ(run.status, 0) << run.err;
        return Lines(run.out);
    }
    // Each tab ends one field, and whatever follows the last tab is the final field. So "a\t\tb"
    // gives {"a", "", "b"}, a line with no tab gives just itself, and a trailing tab gives a
    // trailing empty field. Empty fields matter here because an unmarked sheet leaves right, wrong
    // and blank empty.
    static std::vector<std::string> Fields(const std::string& line) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        return fields;
    }
    // This is the SHA-256 of the store's bytes. Comparing it before and after a command shows the
    // command left the file byte for byte as it was.
    QByteArray StoreHash() const {
        QFile file(QString::fromStdString(Store()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }
    // Writes the text to a file in the folder and returns its path; class lists are written this
    // way, one pupil per line.
    std::string List(const char* name, const char* text) const {
        QFile file(QString::fromStdString(Path(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return Path(name);
    }
    // It is removed with the fixture, and with it every file the test wrote.
    QTemporaryDir folder;
};

TEST_F(CliRecords, ASheetForAPupilIsRecordedOnceWrittenAndMarkedByItsCode) {
    const Outcome made =
        RunWith({"--type", "add", "--count", "20", "--seed", "3", "--pupil", "小明", "--pdf",
                 Path("a.pdf"), "--docx", Path("a.docx"), "--records", Store()});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");
    // A pupil changes nothing on standard output: there is still one line for each of the 20
    // problems.
    EXPECT_EQ(Lines(made.out).size(), 20u); // stdout as without a pupil
    std::vector<std::string> listed = Sheets();
    // Header plus one row: writing both a PDF and a Word file still records a single sheet.
    ASSERT_EQ(listed.size(), 2u); // two targets, one sheet
    EXPECT_EQ(listed[0], "code\tmade\tpupil\tclass\tkind\tcount\tright\twrong\tblank");
    std::vector<std::string> fields = Fields(listed[1]);
    ASSERT_EQ(fields.size(), 9u);
    const std::string code = fields[0];
    EXPECT_EQ(code.size(), 6u);
    EXPECT_TRUE(QDateTime::fromString(QString::fromStdString(fields[1]), Qt::ISODate).isValid());
    // After code and time come pupil, an empty class, kind 1 for "add", count 20, and empty right,
    // wrong and blank because the sheet is not marked yet.
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 2, fields.end()),
              (std::vector<std::string>{"小明", "", "1", "20", "", "", ""}));

    // --records after the command's name and before it.
    Outcome marked =
        RunWith({"mark", code, "--wrong", "3,7,12", "--blank", "5", "--records", Store()});
    ASSERT_EQ(marked.status, 0) << marked.err;
    // 20 problems less 3 wrong and 1 blank leaves 16 right.
    EXPECT_EQ(marked.out, code + ": 16 / 20 right, 3 wrong, 1 blank\n");
    // Marking fills the last three fields; the code and the time the sheet was made stay as they
    // were.
    EXPECT_EQ(Fields(Sheets()[1]),
              (std::vector<std::string>{code, fields[1], "小明", "", "1", "20", "16", "3", "1"}));
    // The code is given in lower case and is still found. --all-right replaces the earlier
    // marking, so blank falls to 0 and right rises to 20.
    marked = RunWith({"--records", Store(), "mark",
                      QString::fromStdString(code).toLower().toStdString(), "--all-right"});
    ASSERT_EQ(marked.status, 0) << marked.err;
    EXPECT_EQ(Fields(Sheets({"--pupil", "小明"})[1]).back(), "0");
    EXPECT_EQ(Fields(Sheets({"--pupil", "小明"})[1])[6], "20");
}

// A recorded sheet carries its code on every page, its answer pages too,
// and each problem's number; the same draw without a pupil has neither.
TEST_F(CliRecords, ARecordedSheetCarriesItsCodeAndTheProblemsNumbers) {
    // Both runs share this draw, so the only difference between their pages is the pupil and the
    // records.
    const std::vector<std::string> draw = {"--type",    "1",      "--count", "30",
                                           "--answers", "--seed", "5"};
    std::vector<std::string> recorded = draw;
    recorded.insert(recorded.end(), {"--pupil", "小明", "--pdf", Path("a.pdf"), "--docx",
                                     Path("a.docx"), "--records", Store()});
    ASSERT_EQ(RunWith(recorded).status, 0);
    std::vector<std::string> plain = draw;
    plain.insert(plain.end(), {"--pdf", Path("plain.pdf")});
    ASSERT_EQ(RunWith(plain).status, 0);
    const QString code = QString::fromStdString(Fields(Sheets().at(1))[0]);

    // What the recorded pages have beyond the plain ones: "卷号" and the
    // code on each page, and the numbers 1 to 30 once each.
    const QString pdf = QString::fromStdString(Path("a.pdf"));
    const int pages = testsupport::PdfPages(pdf);
    // 30 problems fill 3 sheet pages, plus one page of answers.
    ASSERT_EQ(pages, 4); // 3 sheets and an answer page
    QStringList added;
    for (const testsupport::TWord& word : testsupport::Words(pdf))
        added << word.Text;
    // Each word of the plain PDF is removed once from the recorded PDF's words. What remains is
    // exactly what recording added.
    for (const testsupport::TWord& word :
         testsupport::Words(QString::fromStdString(Path("plain.pdf"))))
        added.removeOne(word.Text);
    QStringList expected;
    // The expected additions are the label and the code once on each page, plus the problem
    // numbers 1 to 30.
    for (int page = 0; page < pages; ++page)
        expected << QStringLiteral("卷号") << code;
    for (int number = 1; number <= 30; ++number)
        expected << QString::number(number);
    // Both lists are sorted so the comparison ignores where on the pages the words came.
    added.sort();
    expected.sort();
    EXPECT_EQ(added, expected);
    // The counts alone could put two codes on one page, so each page is also checked for its own
    // copy.
    for (int page = 1; page <= pages; ++page) {
        const std::vector<testsupport::TWord> words = testsupport::Words(pdf);
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const testsupport::TWord& word) {
            return word.Page == page && word.Text == code;
        })) << page;
    }
    // The Word document of the same run shows the same code.
    const testsupport::TZipContents docx =
        testsupport::ReadZip(testsupport::ReadFile(QString::fromStdString(Path("a.docx"))));
    const testsupport::TZipEntry* body = docx.Find("word/document.xml");
    ASSERT_TRUE(body);
    // The Word body holds the code as many times as the PDF has pages: 4 here.
    EXPECT_EQ(QString::fromUtf8(body->Data).count(code), pages);
}

// Three class sets are made from one list. The first is recorded under the list file's name, the
// second under --class-name, and the third with --no-record.
TEST_F(CliRecords, AClassSetRecordsEveryPupilInItsClassUnlessToldNot) {
    const std::string list = List("三年级二班.txt", "张三\n李四\n王五\n");
    // With no --class-name, the class is the list file's name without ".txt", and kind 9 comes
    // from --type, as the counting loop checks.
    ASSERT_EQ(RunWith({"--class", list, "--count", "10", "--type", "9", "--pdf", Path("c.pdf"),
                       "--records", Store()})
                  .status,
              0);
    // With no --type, the sheets are recorded under kind 0.
    ASSERT_EQ(RunWith({"--class", list, "--count", "10", "--pdf", Path("d.pdf"), "--class-name",
                       "二班", "--records", Store()})
                  .status,
              0);
    ASSERT_EQ(
        RunWith({"--class", list, "--pdf", Path("e.pdf"), "--no-record", "--records", Store()})
            .status,
        0);
    const std::vector<std::string> listed = Sheets();
    // The header plus 3 and 3 pupils makes 7; the run with --no-record added no rows.
    ASSERT_EQ(listed.size(), 7u);
    int inList = 0, named = 0;
    for (std::size_t i = 1; i < listed.size(); ++i) {
        const std::vector<std::string> fields = Fields(listed[i]);
        // Each comparison adds 1 when true and 0 when false, counting matching rows.
        inList += fields[3] == "三年级二班" && fields[4] == "9";
        named += fields[3] == "二班" && fields[4] == "0";
    }
    EXPECT_EQ(inList, 3);
    EXPECT_EQ(named, 3);
    const Outcome pupils = RunWith({"pupils", "--records", Store(), "--class-name", "二班"});
    // Pupils of the named class are listed in the order of the class list.
    EXPECT_EQ(pupils.out, "pupil\tclass\n张三\t二班\n李四\t二班\n王五\t二班\n");

    // Each pupil's page carries their own sheet's code (one page each, in
    // list order); the set left out of the records carries none.
    std::map<QString, QString> codes;
    // The pupil column maps to the code column; the header row adds one more entry that is never
    // looked up.
    for (const std::string& line : Sheets({"--class-name", "二班"}))
        codes[QString::fromStdString(Fields(line)[2])] = QString::fromStdString(Fields(line)[0]);
    const std::vector<testsupport::TWord> words =
        testsupport::Words(QString::fromStdString(Path("d.pdf")));
    const QStringList names = {"张三", "李四", "王五"};
    // Page n belongs to the n-th name of the list, one page per pupil.
    for (int page = 1; page <= 3; ++page) {
        const QString& code = codes[names[page - 1]];
        ASSERT_EQ(code.size(), 6);
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const testsupport::TWord& word) {
            return word.Page == page && word.Text == code;
        })) << page;
    }
    // The set made with --no-record shows no label at all.
    for (const testsupport::TWord& word : testsupport::Words(QString::fromStdString(Path("e.pdf"))))
        EXPECT_NE(word.Text, QStringLiteral("卷号"));
}

TEST_F(CliRecords, PupilsAreAddedRenamedAndRemovedWithTheirSheets) {
    // Prefixes "pupils --records <store>" to the given arguments.
    const auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"pupils", "--records", Store()});
        return RunWith(arguments);
    };
    ASSERT_EQ(run({"--add", "小红", "--class-name", "一班"}).status, 0);
    // The pupil's first sheet, written as PNG pages, ties a sheet row to the pupil before the
    // rename.
    ASSERT_EQ(
        RunWith({"--count", "4", "--pupil", "小红", "--png", Path("png"), "--records", Store()})
            .status,
        0);
    ASSERT_EQ(run({"--rename", "小红", "小丽"}).status, 0);
    EXPECT_EQ(run({}).out, "pupil\tclass\n小丽\t一班\n");
    // The rename reaches the sheets already recorded, not only the pupil list.
    EXPECT_EQ(Fields(Sheets()[1])[2], "小丽");
    // Removing a pupil also drops their sheets, leaving only the header.
    ASSERT_EQ(run({"--remove", "小丽", "--yes"}).status, 0);
    EXPECT_EQ(run({}).out, "pupil\tclass\n");
    EXPECT_EQ(Sheets().size(), 1u);
}

// Each refusal says what is wrong, exits with status 2 and leaves the
// store's file as it was.
TEST_F(CliRecords, ARefusedCommandSaysWhyAndChangesNothing) {
    // Two pupils named 小明 in different classes. This makes "--pupil 小明" alone ambiguous, and only
    // the one in 一班 gets a sheet.
    ASSERT_EQ(
        RunWith({"pupils", "--records", Store(), "--add", "小明", "--class-name", "一班"}).status,
        0);
    ASSERT_EQ(
        RunWith({"pupils", "--records", Store(), "--add", "小明", "--class-name", "二班"}).status,
        0);
    ASSERT_EQ(RunWith({"--count", "5", "--pupil", "小明", "--class-name", "一班", "--pdf",
                       Path("a.pdf"), "--records", Store()})
                  .status,
              0);
    const std::string code = Fields(Sheets()[1])[0];
    // Each case is the arguments without --records, and a part of the message stderr must contain.
    const struct {
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        {{"mark", "ZZZZZZ", "--all-right"}, "there is no sheet with the code 'ZZZZZZ'"},
        {{"mark", code, "--wrong", "6"},
         "--wrong: the sheet has no problem 6 (its problems are 1 to 5)"},
        {{"mark", code, "--wrong", "0"}, "--wrong: the sheet has no problem 0"},
        {{"mark", code, "--wrong", "2,2"}, "problem 2 is given twice"},
        {{"mark", code, "--wrong", "2", "--blank", "2"}, "problem 2 is given twice"},
        {{"mark", code, "--wrong", "2,,3"}, "--wrong: '2,,3' is not a list of problem numbers"},
        {{"mark", code}, "mark needs either --wrong and --blank, or --all-right"},
        {{"mark", code, "--all-right", "--wrong", "1"}, "mark needs either"},
        {{"mark", "--all-right"}, "mark needs the code of the sheet"},
        {{"mark", code, code, "--all-right"}, "unexpected argument"},
        {{"mark", code, "--all-right", "--all-right"}, "--all-right is given twice"},
        {{"sheets", "--pupil", "小刚"}, "there is no pupil '小刚'"},
        {{"sheets", "--pupil", "小明"},
         "there are pupils named '小明' in 2 classes: name the class"},
        {{"pupils", "--remove", "小明", "--class-name", "一班"}, "add --yes to go on"},
        {{"pupils", "--add", "小明", "--class-name", "一班"},
         "already a pupil '小明' in the class '一班'"},
        {{"pupils", "--rename", "小刚", "小强"}, "there is no pupil '小刚'"},
        {{"pupils", "--add", "a", "--remove", "b"}, "one of --add, --rename and --remove"},
        {{"pupils", "--frobnicate"}, "unknown option '--frobnicate'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.arguments;
        // The store is appended to every case, so each refusal is made against the same populated
        // file.
        arguments.insert(arguments.end(), {"--records", Store()});
        // The trace names the failing case by its expected message.
        SCOPED_TRACE(c.said);
        const QByteArray before = StoreHash();
        const Outcome run = RunWith(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("tallowick-cli: ")) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // An equal hash shows the refusal wrote nothing, not even a journal change to the file.
        EXPECT_EQ(StoreHash(), before);
    }
}

// These conflicts are found from the options alone, before any store or target is touched.
TEST_F(CliRecords, RecordingOptionsThatCannotGoTogetherAreRefused) {
    const struct {
        std::vector<std::string> arguments;
        std::string said;
    } cases[] = {
        {{"--pupil", "a"}, "--pupil records a sheet that is written"},
        {{"--pupil", "a", "--class", "x.txt", "--pdf", "x.pdf"}, "--pupil and --class"},
        {{"--pupil", "a", "--no-record", "--pdf", "x.pdf"}, "--pupil and --no-record"},
        {{"--class-name", "b", "--pdf", "x.pdf"}, "--class-name needs --pupil or --class"},
        {{"--no-record", "--pdf", "x.pdf"}, "--no-record needs --class"},
        {{"--pupil", " ", "--pdf", "x.pdf"}, "--pupil: ' ' is not a pupil's name"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunWith(c.arguments);
        EXPECT_EQ(run.status, 2) << c.said;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    }
    // The cases name no --records, and the temporary folder is still empty afterwards.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// A store that cannot be used is found out after the pages were written:
// they stay written whole, the run says it did not record and ends with a
// status of its own, and the file is left as it was.
TEST_F(CliRecords, AStoreThatFailsLeavesTheOutputWrittenAndSaysSo) {
    {
        // The bytes are plain text repeated 100 times, so the file exists and is not empty, but it
        // cannot be opened as the store.
        QFile file(QString::fromStdString(Store()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("not a database\n").repeated(100));
    }
    const QByteArray before = StoreHash();
    const Outcome run = RunWith({"--count", "30", "--seed", "4", "--pupil", "小明", "--pdf",
                                 Path("a.pdf"), "--records", Store()});
    // Status 3 sets this outcome apart from a refusal (2) and a failed write (1).
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(
        run.err.starts_with("tallowick-cli: written, but not recorded: records file " + Store()))
        << run.err;
    // The failed store is not overwritten or repaired.
    EXPECT_EQ(StoreHash(), before);
    // Whole: the pages of a run without a pupil with the numbers, and the
    // code the sheet was to be recorded under.
    ASSERT_EQ(RunWith({"--count", "30", "--seed", "4", "--numbers", "--pdf", Path("b.pdf")}).status,
              0);
    QStringList added;
    for (const testsupport::TWord& word : testsupport::Words(QString::fromStdString(Path("a.pdf"))))
        added << word.Text;
    // Every word of the plain pages must be found in the failed run's pages; removing them one at
    // a time leaves only the extras.
    for (const testsupport::TWord& word : testsupport::Words(QString::fromStdString(Path("b.pdf"))))
        EXPECT_TRUE(added.removeOne(word.Text)) << word.Text.toStdString();
    const int pages = testsupport::PdfPages(QString::fromStdString(Path("a.pdf")));
    ASSERT_EQ(pages, 2);
    // The label appears once on each of the 2 pages.
    EXPECT_EQ(added.removeAll(QStringLiteral("卷号")), pages);
    // After the labels, exactly one word per page remains, which is the code.
    ASSERT_EQ(added.size(), pages);
    EXPECT_TRUE(records::NormalSheetCode(added[0]).has_value()) << added[0].toStdString();
    // It is the same code on every page, so each page was written whole before the store failed.
    EXPECT_EQ(added.count(added[0]), pages);
}

// Two programs recording class sets into one file at the same moment: the
// busy one waits for the other, and every sheet of both is there.
TEST_F(CliRecords, TwoProgramsRecordingAtOnceLoseNothing) {
    // Ten pupils, so each program records ten sheets.
    const std::string list = List("class.txt", "甲\n乙\n丙\n丁\n戊\n己\n庚\n辛\n壬\n癸\n");
    std::vector<std::unique_ptr<QProcess>> runs;
    // Both processes are started before either is waited on, so they write to the store at the
    // same time. Their class names differ.
    for (const char* name : {"one", "two"}) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(testsupport::ProgramEnvironment());
        // A DPI of 10, the lowest accepted, keeps the 2 × 10 PNG pages cheap to render.
        process->start(TALLOWICK_CLI_PATH,
                       {"--class", QString::fromStdString(list), "--class-name", name, "--count",
                        "100", "--png", QString::fromStdString(Path(name)), "--dpi", "10",
                        "--records", QString::fromStdString(Store())});
        runs.push_back(std::move(process));
    }
    for (auto& process : runs) {
        // Each run is given up to 180000 ms, which is three minutes.
        ASSERT_TRUE(process->waitForFinished(180000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }
    const std::vector<std::string> listed = Sheets();
    // The header plus 10 sheets from each program makes 21 lines.
    EXPECT_EQ(listed.size(), 21u);
    std::set<std::string> codes;
    for (std::size_t i = 1; i < listed.size(); ++i)
        codes.insert(Fields(listed[i])[0]);
    // 20 distinct codes: no sheet was lost or shares another's code.
    EXPECT_EQ(codes.size(), 20u);
}

} // namespace
