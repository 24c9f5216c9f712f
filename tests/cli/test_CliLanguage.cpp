// The real tallowick-cli in the language of its locale: a refused argument
// named with its value and one line pointing to --help, in English, or in
// Chinese under a Chinese locale; the help likewise.
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs the program in `folder` with LANG set to `language` and no other
// variable of the locale.
TRun RunUnder(const QString& language, const QStringList& arguments, const QString& folder,
              const QByteArray& input = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG"})
        environment.remove(name);
    environment.insert("LANG", language);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(TALLOWICK_CLI_PATH, arguments);
    process.write(input);
    process.closeWriteChannel();
    TRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(CliLanguage, ARefusedArgumentIsNamedWithItsValueInTheLocalesLanguage) {
    const QString english = "\nTry 'tallowick-cli --help' for more information.\n";
    const QString chinese = "\n用 'tallowick-cli --help' 查看全部选项和用法。\n";
    const struct {
        const char* language;
        QStringList arguments;
        QString err;
    } cases[] = {
        {"C.UTF-8",
         {"--from", "1.5"},
         "tallowick-cli: --from: '1.5' is not a whole number" + english},
        {"en_US.UTF-8",
         {"--count", "0", "--pdf", "x.pdf"},
         "tallowick-cli: --count: '0' is not a whole number from 1 to 100000" + english},
        {"en_GB.UTF-8", {"--frobnicate"}, "tallowick-cli: unknown option '--frobnicate'" + english},
        {"zh_CN.UTF-8", {"--from", "1.5"}, "tallowick-cli: --from：'1.5' 不是整数" + chinese},
        {"zh_CN.UTF-8",
         {"--count", "0", "--pdf", "x.pdf"},
         "tallowick-cli: --count：'0' 不是1 到 100000 之间的整数" + chinese},
        {"zh_CN.UTF-8",
         {"--decimals", "some"},
         "tallowick-cli: --decimals：'some' 不是none、fixed、upto 之一" + chinese},
        {"zh_CN.UTF-8", {"--frobnicate"}, "tallowick-cli: 没有这个选项：'--frobnicate'" + chinese},
        {"zh_CN.UTF-8",
         {"practice", "--type", "add"},
         "tallowick-cli: practice 要给出 --pupil" + chinese},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language + (" " + c.arguments.join(' ')).toStdString());
        const QTemporaryDir folder;
        const TRun run = RunUnder(c.language, c.arguments, folder.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(QDir(folder.path()).isEmpty()); // no page for no problems
    }
}

TEST(CliLanguage, HelpComesInTheLocalesLanguage) {
    const QTemporaryDir folder;
    const TRun chinese = RunUnder("zh_CN.UTF-8", {"--help"}, folder.path());
    EXPECT_EQ(chinese.status, 0);
    EXPECT_TRUE(chinese.out.startsWith("用法：tallowick-cli [--type T]"))
        << chinese.out.toStdString();
    EXPECT_TRUE(chinese.out.contains("--regroup R     加减竖式每一步的进位和退位"));
    const TRun english = RunUnder("en_US.UTF-8", {"--help"}, folder.path());
    EXPECT_EQ(english.status, 0);
    EXPECT_TRUE(english.out.startsWith("Usage: tallowick-cli [--type T]"));
    // Both explain the same options, one line each: a translation that
    // lags behind the English text shows here.
    const QRegularExpression optionLine(QStringLiteral("\n  --[a-z]"));
    EXPECT_GT(english.out.count(optionLine), 20) << english.out.toStdString();
    EXPECT_EQ(chinese.out.count(optionLine), english.out.count(optionLine))
        << chinese.out.toStdString();
}

// The records commands and the store speak the locale's language too.
TEST(CliLanguage, RecordsMessagesComeInTheLocalesLanguage) {
    const QTemporaryDir folder;
    const QString store = folder.filePath("records.sqlite");
    const struct {
        const char* language;
        QStringList arguments;
        QString err;
    } cases[] = {
        {"zh_CN.UTF-8", {"mark", "--all-right"}, "tallowick-cli: mark 要给出练习纸的卷号\n"},
        {"zh_CN.UTF-8",
         {"mark", "ZZZZZZ", "--all-right", "--records", store},
         "tallowick-cli: 没有卷号为“ZZZZZZ”的练习纸\n"},
        {"en_US.UTF-8",
         {"mark", "ZZZZZZ", "--all-right", "--records", store},
         "tallowick-cli: there is no sheet with the code 'ZZZZZZ'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language + (" " + c.arguments.join(' ')).toStdString());
        const TRun run = RunUnder(c.language, c.arguments, folder.path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, c.err);
    }
}

// Practice says right and wrong, and sums up, in the locale's language.
TEST(CliLanguage, PracticeSpeaksTheLocalesLanguage) {
    const QTemporaryDir folder;
    const QStringList arguments = {"practice", "--pupil",   "小明",
                                   "--type",   "add",       "--count",
                                   "1",        "--records", folder.filePath("records.sqlite")};
    const TRun chinese = RunUnder("zh_CN.UTF-8", arguments, folder.path(), "0\n");
    EXPECT_EQ(chinese.status, 0) << chinese.err.toStdString();
    const QStringList lines = chinese.out.split('\n');
    // The problem, the verdict, the problem again (the input ends there),
    // the summary.
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines[1].startsWith("错，正确答案是 ")) << lines[1].toStdString();
    EXPECT_EQ(lines[2], lines[0]);
    EXPECT_EQ(lines[3], "第一次就答对：0 / 1 题");
    EXPECT_TRUE(chinese.out.contains("已记入小明的档案，卷号 ")) << chinese.out.toStdString();
    const TRun english = RunUnder("en_US.UTF-8", arguments, folder.path(), "0\n");
    EXPECT_TRUE(english.out.contains("\nwrong, the answer is ")) << english.out.toStdString();
}

} // namespace
