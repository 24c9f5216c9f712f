// The sheet options of the command line as the PDF shows them: the sheet's
// own title and the date line left blank, and the sheet as it always was
// without them.
#include "support/CliTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace testsupport;

// The words of the page `page` (from 1) joined, top to bottom.
QString PageText(const std::vector<TWord>& words, int page) {
    QString text;
    for (const TWord& word : words)
        if (word.Page == page)
            text += word.Text + QLatin1Char(' ');
    return text;
}

// The first word of page `page` that holds `text`; none: an empty word.
TWord WordOn(const std::vector<TWord>& words, int page, const QString& text) {
    const auto found = std::find_if(words.cbegin(), words.cend(), [&](const TWord& word) {
        return word.Page == page && word.Text.contains(text);
    });
    return found == words.cend() ? TWord{} : *found;
}

TEST_F(CliPages, TitleReplacesTheSheetsHeadingButNotTheAnswerPages) {
    const struct {
        std::vector<std::string> Arguments;
        QString Heading;
    } cases[] = {
        {{}, QStringLiteral("数学作业练习")},
        {{"--title", "二年级上册口算第三周"}, QStringLiteral("二年级上册口算第三周")},
        // The blanks around a title are not part of it.
        {{"--title", "  Week 3  "}, QStringLiteral("Week")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Heading.toStdString());
        std::vector<std::string> arguments = {
            "--type", "1", "--count", "12", "--seed", "4", "--answers", "--pdf", Path("t.pdf")};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        const Outcome run = RunWith(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<TWord> words = Words(folder.filePath(QStringLiteral("t.pdf")));
        const TWord heading = WordOn(words, 1, c.Heading);
        ASSERT_FALSE(heading.Text.isEmpty()) << PageText(words, 1).toStdString();
        // Above the name line, centred on the A4 page (595 pt wide).
        EXPECT_LT(heading.Box.bottom(), WordOn(words, 1, QStringLiteral("姓名")).Box.top());
        EXPECT_NEAR(heading.Box.center().x(), 297.6, c.Arguments.empty() ? 2.0 : 30.0);
        // The answer page keeps its own title.
        EXPECT_TRUE(PageText(words, 2).contains(QStringLiteral("数学作业练习")));
        if (!c.Arguments.empty()) {
            EXPECT_FALSE(PageText(words, 2).contains(c.Heading));
            EXPECT_FALSE(PageText(words, 1).contains(QStringLiteral("数学作业练习")));
        }
    }
}

TEST(CliSheetOptions, ATitleOutsideOneToTwentyCharactersIsRefused) {
    for (const std::string title : {"", "   ", "一二三四五六七八九十一二三四五六七八九十一"}) {
        const Outcome run = RunWith({"--title", title});
        EXPECT_EQ(run.status, 2) << title;
        EXPECT_NE(run.err.find("--title: '" + title + "' is not a title of 1 to 20 characters"),
                  std::string::npos)
            << run.err;
    }
    EXPECT_EQ(RunWith({"--title", "一二三四五六七八九十一二三四五六七八九十"}).status, 0);
}

TEST_F(CliPages, NoDateLeavesALineForTheDateInTheFooterOfEveryPage) {
    for (const bool blank : {false, true}) {
        SCOPED_TRACE(blank);
        std::vector<std::string> arguments = {"--type", "8", "--count", "20",
                                              "--seed", "2", "--pdf",   Path("d.pdf")};
        if (blank)
            arguments.push_back("--no-date");
        const Outcome run = RunWith(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<TWord> words = Words(folder.filePath(QStringLiteral("d.pdf")));
        for (int page = 1; page <= 3; ++page) {
            const QString text = PageText(words, page);
            EXPECT_EQ(text.contains(QStringLiteral("日期：________")), blank) << text.toStdString();
            // The printed date names the year: 2026 or whatever year it is.
            EXPECT_EQ(text.contains(QRegularExpression(QStringLiteral("20\\d\\d"))), !blank)
                << text.toStdString();
            // The line stands in the footer, right of the page number.
            if (blank) {
                EXPECT_GT(WordOn(words, page, QStringLiteral("日期")).Box.left(),
                          WordOn(words, page, QStringLiteral("/")).Box.right());
            }
        }
    }
}

} // namespace
