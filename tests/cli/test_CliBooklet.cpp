// The class set's answer booklet as the PDF and the Word document show it:
// thirty pupils of twenty answers on a few pages, each pupil's key whole on
// one page under their name, and LibreOffice placing the keys where the PDF
// has them.
#include "support/CliTestSupport.h"
#include "support/DocxTestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace testsupport;

class CliBooklet : public CliPages {
protected:
    // A class list of `pupils` names, 学生1 onward.
    std::string ClassList(int pupils) {
        const QString path = folder.filePath(QStringLiteral("class.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (int k = 1; k <= pupils; ++k)
            file.write(QStringLiteral("学生%1\n").arg(k).toUtf8());
        return path.toStdString();
    }
};

// The pupils' answer lines as the booklet writes them ("7. 4 × 5 = 20"),
// squeezed, by pupil, from the run's output.
std::vector<QStringList> PupilKeys(const std::string& out) {
    std::vector<QStringList> keys;
    for (const std::string& line : Lines(out)) {
        if (line.starts_with("姓名：")) {
            keys.emplace_back();
            continue;
        }
        const QString problem = QString::fromStdString(line.substr(0, line.find('\t')));
        const QString answer = QString::fromStdString(line.substr(line.find('\t') + 1));
        keys.back() << Squeezed(QStringLiteral("%1. ").arg(keys.back().size() + 1) + problem +
                                QLatin1Char(' ') + answer);
    }
    return keys;
}

// The words of a page from `top` down to `bottom` (points), joined and
// squeezed, left to right within each line.
QString TextBetween(std::vector<TWord> page, double top, double bottom) {
    std::erase_if(page, [&](const TWord& w) {
        return w.Box.center().y() < top || w.Box.center().y() >= bottom;
    });
    std::sort(page.begin(), page.end(), [](const TWord& a, const TWord& b) {
        if (std::abs(a.Box.center().y() - b.Box.center().y()) > 3)
            return a.Box.center().y() < b.Box.center().y();
        return a.Box.left() < b.Box.left();
    });
    QString text;
    for (const TWord& word : page)
        text += word.Text + QLatin1Char(' ');
    return Squeezed(text);
}

TEST_F(CliBooklet, ThirtyPupilsOfTwentyAnswersTakeAFewPagesEachKeyWholeUnderItsName) {
    const Outcome run = RunWith({"--class", ClassList(30), "--no-record", "--type", "8", "--count",
                                 "20", "--seed", "8", "--answers", "--pdf", Path("class.pdf")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<QStringList> keys = PupilKeys(run.out);
    ASSERT_EQ(keys.size(), 30u);
    const QString pdf = folder.filePath(QStringLiteral("class.pdf"));
    // 20 problems: 3 pages of 9 each pupil; then the booklet, four keys a page.
    const int first = 30 * 3 + 1;
    ASSERT_EQ(PdfPages(pdf), first - 1 + 8);
    const std::vector<TWord> words = Words(pdf);
    int pupil = 0;
    for (int page = first; page < first + 8; ++page) {
        SCOPED_TRACE(page);
        const std::vector<TWord> on = WordsOnPage(words, page);
        // The headings on the page, top to bottom, and the footer below them.
        std::vector<std::pair<int, double>> headings;
        for (const TWord& word : on)
            if (word.Text.startsWith(QStringLiteral("姓名：学生")))
                headings.emplace_back(word.Text.mid(5).toInt() - 1, word.Box.top());
        const double footer = FirstWord(on, QStringLiteral("/")).Box.top();
        ASSERT_FALSE(headings.empty());
        for (std::size_t h = 0; h < headings.size(); ++h, ++pupil) {
            ASSERT_EQ(headings[h].first, pupil) << "every pupil once, in order";
            const double bottom = h + 1 < headings.size() ? headings[h + 1].second : footer;
            EXPECT_EQ(TextBetween(on, headings[h].second + 12, bottom),
                      Squeezed(keys[static_cast<std::size_t>(pupil)].join(QLatin1Char(' '))))
                << "学生" << pupil + 1;
        }
    }
    EXPECT_EQ(pupil, 30);
}

TEST_F(CliBooklet, LibreOfficePlacesTheKeysWhereThePdfHasThem) {
    std::vector<std::string> arguments = {"--class", ClassList(6), "--no-record", "--type",
                                          "9",       "--count",    "20",          "--seed",
                                          "2",       "--answers",  "--docx",      Path("b.docx")};
    ASSERT_EQ(RunWith(arguments).status, 0);
    arguments.back() = Path("own.pdf");
    arguments[arguments.size() - 2] = "--pdf";
    ASSERT_EQ(RunWith(arguments).status, 0);
    const auto convert = ConvertToPdf({folder.filePath(QStringLiteral("b.docx"))}, folder.path());
    ASSERT_TRUE(convert.has_value()) << "LibreOffice is installed by scripts/setup";
    ASSERT_EQ(convert->ExitCode, 0) << convert->Output.toStdString();
    const QString own = folder.filePath(QStringLiteral("own.pdf"));
    const QString word = folder.filePath(QStringLiteral("b.pdf"));
    const int pages = PdfPages(own);
    ASSERT_EQ(PdfPages(word), pages);
    // The keys' headings on the booklet's pages, in order (LibreOffice may
    // split a heading at the name's digits: its first word stands for it).
    const auto headings = [](const QString& pdf) {
        std::vector<TWord> found;
        for (const TWord& w : Words(pdf))
            if (w.Page > 6 * 3 && w.Text.startsWith(QStringLiteral("姓名：")))
                found.push_back(w);
        return found;
    };
    const std::vector<TWord> mine = headings(own), theirs = headings(word);
    ASSERT_EQ(mine.size(), 6u);
    ASSERT_EQ(theirs.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(theirs[k].Page, mine[k].Page);
        EXPECT_NEAR(theirs[k].Box.left(), mine[k].Box.left(), 1.5 * 72 / 25.4);
        EXPECT_NEAR(theirs[k].Box.bottom(), mine[k].Box.bottom(), 1.5 * 72 / 25.4);
    }
}

} // namespace
