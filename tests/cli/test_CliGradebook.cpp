// Progress on the command line: the summary by pupil and kind as
// tab-separated text, and the gradebook CSV as LibreOffice Calc reads it
// (converted headless), names, dates and numbers intact.
#include "support/CliTestSupport.h"
#include "support/DocxTestSupport.h"
#include "support/GuiApplication.h"
#include "support/PdfTools.h"

#include "records/Store.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using testsupport::Lines;
using testsupport::Outcome;
using testsupport::RunWith;

const char* const ClassName = "三年级二班";

class CliGradebook : public testing::Test {
protected:
    std::string Path(const char* name) const {
        return folder.filePath(QString::fromUtf8(name)).toStdString();
    }
    Outcome Run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.end(), {"--records", Path("records.sqlite")});
        return RunWith(arguments);
    }
    // A sheet of `count` sums for the pupil, marked with `wrong` when given;
    // its code.
    std::string Sheet(const char* pupil, int count, const char* wrong = nullptr) const {
        const Outcome made =
            Run({"--type", "add", "--count", std::to_string(count), "--seed", "1", "--pdf",
                 Path("sheet.pdf"), "--pupil", pupil, "--class-name", ClassName});
        EXPECT_EQ(made.status, 0) << made.err;
        const Outcome listed = Run({"sheets", "--pupil", pupil});
        const std::string code = Lines(listed.out).at(1).substr(0, 6);
        if (wrong) {
            EXPECT_EQ(Run({"mark", code, "--wrong", wrong}).status, 0);
        }
        return code;
    }
    QTemporaryDir folder;
};

// The cells of a CSV file as written by LibreOffice: comma-separated,
// quoted where needed.
std::vector<std::vector<QString>> Cells(const QString& text) {
    std::vector<std::vector<QString>> rows;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        std::vector<QString> row{QString()};
        bool quoted = false;
        for (const QChar c : line) {
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (c == QLatin1Char(',') && !quoted)
                row.emplace_back();
            else if (c != QLatin1Char('\r'))
                row.back() += c;
        }
        rows.push_back(row);
    }
    return rows;
}

// The text without any white space.
QString Bare(const QString& text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return QString(text).remove(space);
}

} // namespace

TEST_F(CliGradebook, TheSummaryAddsUpEachPupilsMarkedSheetsByKind) {
    Sheet("小明", 10, "1,2");
    Sheet("小明", 10, "3");
    Sheet("小明", 5); // unmarked: not in the summary
    Sheet("王,小红", 4, "1,2,3,4");
    const Outcome summary = Run({"progress", "--class-name", ClassName});
    ASSERT_EQ(summary.status, 0) << summary.err;
    EXPECT_EQ(
        Lines(summary.out),
        (std::vector<std::string>{"pupil\tclass\tkind\tsheets\tcount\tright\twrong\tblank\tscore",
                                  "小明\t三年级二班\t1\t2\t20\t17\t3\t0\t85",
                                  "王,小红\t三年级二班\t1\t1\t4\t0\t4\t0\t0"}));
    const Outcome one = Run({"progress", "--pupil", "王,小红"});
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(Lines(one.out).size(), 2u);

    for (const std::vector<std::string>& refused :
         {std::vector<std::string>{"progress"},
          std::vector<std::string>{"progress", "--pupil", "小刚"},
          std::vector<std::string>{"progress", "--class-name", "一年级"}}) {
        const Outcome run = Run(refused);
        EXPECT_EQ(run.status, 2) << refused.back();
        EXPECT_NE(run.err, "");
    }
    const Outcome unwritable =
        Run({"progress", "--pupil", "小明", "--csv", Path("no/such/folder/g.csv")});
    EXPECT_EQ(unwritable.status, 1) << unwritable.err;
}

TEST_F(CliGradebook, TheCsvOpensInCalcWithNamesDatesAndNumbersIntact) {
    const std::string first = Sheet("小明", 10, "1,2");
    const std::string second = Sheet("王,小红", 4);
    const QString csv = QString::fromStdString(Path("成绩.csv"));
    const Outcome written =
        Run({"progress", "--class-name", ClassName, "--csv", csv.toStdString()});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "");
    const QByteArray bytes = testsupport::ReadFile(csv);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")); // the byte-order mark

    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    // Imported as Calc imports a text file whose character set it is left to
    // find (the third field 0): the byte-order mark says UTF-8. Written back
    // as UTF-8 CSV to read the cells.
    const QString out = folder.filePath(QStringLiteral("calc"));
    const testsupport::TRun converted = testsupport::Execute(
        soffice,
        {QStringLiteral("-env:UserInstallation=") +
             QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString(),
         QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:44,34,0"),
         QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
         QStringLiteral("--outdir"), out, csv},
        300000);
    ASSERT_EQ(converted.ExitCode, 0) << converted.Output.toStdString();
    const QString back = QString::fromUtf8(testsupport::ReadFile(QDir(out).filePath("成绩.csv")));
    const std::vector<std::vector<QString>> cells = Cells(back);
    ASSERT_EQ(cells.size(), 3u) << back.toStdString();
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(cells[0], (std::vector<QString>{"pupil", "class", "date", "code", "kind", "count",
                                              "right", "wrong", "blank", "score (%)"}));
    EXPECT_EQ(cells[1],
              (std::vector<QString>{"小明", ClassName, today, QString::fromStdString(first), "1",
                                    "10", "8", "2", "0", "80"}));
    EXPECT_EQ(cells[2],
              (std::vector<QString>{"王,小红", ClassName, today, QString::fromStdString(second),
                                    "1", "4", "", "", "", ""}));
}

// The parents' report: a page for the pupil with their name, the sheets,
// the share right by kind and the facts due, as pdftotext reads them; a
// page for each pupil of a class.
TEST_F(CliGradebook, TheReportHoldsThePupilsNameAndTheFiguresOfTheStore) {
    Sheet("小明", 10, "1,2");
    Sheet("小明", 10, "3");
    Sheet("小明", 5);
    Sheet("王,小红", 4, "1,2,3,4");
    const QString pdf = QString::fromStdString(Path("报告.pdf"));
    const Outcome written = Run({"progress", "--pupil", "小明", "--pdf", pdf.toStdString()});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "");
    ASSERT_EQ(testsupport::PdfPages(pdf), 1);
    const QString text = Bare(testsupport::Poppler("pdftotext", pdf));
    for (const char* expected :
         {"学生：小明（三年级二班）", "完成练习：3张，已批改2张", "加法", "85%（17/20题）"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << '\n'
                                                                << text.toStdString();
    // The facts due, as `review` lists them: the same problems on both
    // sheets, so the first two were right the second time and only the
    // third is due.
    const Outcome due = Run({"review", "--pupil", "小明"});
    ASSERT_EQ(Lines(due.out).size(), 1u) << due.out;
    EXPECT_TRUE(text.contains(QStringLiteral("需要多练的题目（1道）")));
    for (const std::string& fact : Lines(due.out))
        EXPECT_TRUE(text.contains(Bare(QString::fromStdString(fact)))) << fact;

    const Outcome both = Run({"progress", "--class-name", ClassName, "--pdf", pdf.toStdString()});
    ASSERT_EQ(both.status, 0) << both.err;
    ASSERT_EQ(testsupport::PdfPages(pdf), 2);
    const QString second =
        Bare(testsupport::Poppler("pdftotext", pdf, {QStringLiteral("-f"), QStringLiteral("2")}));
    EXPECT_TRUE(second.contains(QStringLiteral("学生：王,小红（三年级二班）")))
        << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("0%（0/4题）")));

    const Outcome unwritable =
        Run({"progress", "--pupil", "小明", "--pdf", Path("no/such/folder/r.pdf")});
    EXPECT_EQ(unwritable.status, 1) << unwritable.err;
}
