// Review on a pupil's next sheet from the command line: the missed facts
// of a marked sheet come back as written, their share as --review asks,
// recorded as review items; the same seed and records give the same sheet.
#include "support/CliTestSupport.h"
#include "support/GuiApplication.h"

#include "records/Store.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

using testsupport::Lines;
using testsupport::Outcome;
using testsupport::RunWith;

class CliReview : public testing::Test {
protected:
    std::string Path(const char* name) const {
        return folder.filePath(QString::fromUtf8(name)).toStdString();
    }
    // A sheet of 20 sums from 1 to 20 for 小明 into `store`, with more
    // arguments.
    Outcome Sheet(const std::string& store, const char* seed,
                  std::vector<std::string> more = {}) const {
        std::vector<std::string> arguments = {"--type",    "add", "--from",  "1",
                                              "--to",      "20",  "--count", "20",
                                              "--seed",    seed,  "--pdf",   Path("sheet.pdf"),
                                              "--records", store};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return RunWith(arguments);
    }
    // The newest sheet of the store.
    static records::TStoredSheet Newest(const std::string& store) {
        auto opened = records::TStore::Open(QString::fromStdString(store));
        EXPECT_TRUE(opened.Ok());
        if (!opened)
            return {};
        const auto sheets = (*opened)->Sheets();
        EXPECT_TRUE(sheets.Ok() && !sheets->empty());
        const auto sheet = (*opened)->Sheet(sheets->front().Code);
        EXPECT_TRUE(sheet.Ok());
        return sheet.Ok() ? *sheet : records::TStoredSheet{};
    }
    QTemporaryDir folder;
};

} // namespace

TEST_F(CliReview, MissedFactsComeBackAsWrittenInTheShareAsked) {
    const std::string store = Path("records.sqlite");
    ASSERT_EQ(Sheet(store, "3", {"--pupil", "小明"}).status, 0);
    const records::TStoredSheet first = Newest(store);
    ASSERT_EQ(first.Items.size(), 20u);
    const Outcome marked = RunWith({"mark", first.Summary.Code.toStdString(), "--wrong",
                                    "1,2,3,4,5,6,7", "--blank", "8", "--records", store});
    ASSERT_EQ(marked.status, 0) << marked.err;
    std::map<QString, QString> missed; // fact -> text as printed
    for (int i = 0; i < 8; ++i)
        missed[first.Items[static_cast<std::size_t>(i)].FactKey] =
            first.Items[static_cast<std::size_t>(i)].Problem;
    ASSERT_GE(missed.size(), 5u);
    // The same records twice: a copy before the next sheet is recorded.
    const std::string copy = Path("copy.sqlite");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(store), QString::fromStdString(copy)));

    const struct {
        std::vector<std::string> review;
        std::size_t items;
    } cases[] = {{{}, 5u}, {{"--review", "10"}, 2u}, {{"--review", "50"}, missed.size()}};
    for (const auto& c : cases) {
        const std::string each = Path("each.sqlite");
        QFile::remove(QString::fromStdString(each));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(copy), QString::fromStdString(each)));
        std::vector<std::string> more = {"--pupil", "小明"};
        more.insert(more.end(), c.review.begin(), c.review.end());
        const Outcome made = Sheet(each, "4", more);
        ASSERT_EQ(made.status, 0) << made.err;
        const records::TStoredSheet next = Newest(each);
        ASSERT_EQ(next.Items.size(), 20u);
        std::set<QString> review;
        for (const records::TItem& item : next.Items)
            if (item.Review) {
                ASSERT_TRUE(missed.contains(item.FactKey)) << item.Problem.toStdString();
                EXPECT_EQ(item.Problem, missed[item.FactKey]);
                review.insert(item.FactKey);
            }
        EXPECT_EQ(review.size(), c.items);
        // What stdout shows is what was recorded.
        const std::vector<std::string> lines = Lines(made.out);
        ASSERT_EQ(lines.size(), 20u);
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i], next.Items[i].Problem.toStdString());
    }
    // The same seed and the same records, the same sheet; without review,
    // the sheet of the same seed without a pupil.
    EXPECT_EQ(Sheet(store, "4", {"--pupil", "小明"}).out,
              Sheet(copy, "4", {"--pupil", "小明"}).out);
    EXPECT_EQ(Sheet(copy, "4", {"--pupil", "小明", "--review", "0"}).out, Sheet(copy, "4").out);
    EXPECT_NE(Sheet(copy, "4", {"--pupil", "小明"}).out, Sheet(copy, "4").out);
}

TEST_F(CliReview, ReviewNeedsAPupilAndAShareFromZeroToFifty) {
    const std::string store = Path("records.sqlite");
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{"--review", "20"},
          std::vector<std::string>{"--pupil", "小明", "--review", "51"},
          std::vector<std::string>{"--pupil", "小明", "--review", "-1"}}) {
        const Outcome refused = Sheet(store, "1", more);
        EXPECT_EQ(refused.status, 2);
        EXPECT_NE(refused.err.find("--review"), std::string::npos) << refused.err;
    }
    // A pupil the store does not know yet has nothing to review.
    const Outcome made = Sheet(store, "1", {"--pupil", "小红", "--review", "50"});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.out, Sheet(store, "1").out);
}

TEST_F(CliReview, AReviewSheetHoldsTheDueFactsAloneOneWorksheetAKind) {
    const std::string store = Path("records.sqlite");
    const auto markSheet = [&](const char* type, const char* wrong) {
        ASSERT_EQ(RunWith({"--type", type, "--from", "1", "--to", "30", "--count", "6", "--seed",
                           "9", "--pdf", Path("made.pdf"), "--pupil", "小明", "--records", store})
                      .status,
                  0);
        const records::TStoredSheet sheet = Newest(store);
        ASSERT_EQ(RunWith({"mark", sheet.Summary.Code.toStdString(), "--wrong", wrong, "--records",
                           store})
                      .status,
                  0);
    };
    markSheet("divide", "2,5");
    markSheet("add", "1");
    // Nothing due for a pupil who missed nothing: said, nothing written.
    ASSERT_EQ(RunWith({"pupils", "--add", "小红", "--records", store}).status, 0);
    const Outcome none =
        RunWith({"review", "--pupil", "小红", "--pdf", Path("none.pdf"), "--records", store});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_NE(none.err.find("小红"), std::string::npos);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("none.pdf"))));

    const Outcome review =
        RunWith({"review", "--pupil", "小明", "--pdf", Path("review.pdf"), "--records", store});
    ASSERT_EQ(review.status, 0) << review.err;
    // Each fact as it was printed, the kinds in their order (within a kind,
    // in the order of the book).
    auto opened = records::TStore::Open(QString::fromStdString(store));
    ASSERT_TRUE(opened.Ok());
    const auto sheets = (*opened)->Sheets(QStringLiteral("小明"));
    ASSERT_TRUE(sheets.Ok());
    ASSERT_EQ(sheets->size(), 4u);
    std::vector<std::string> printed;
    for (const int at : {2, 3}) { // add first (kind 1), then divide (kind 9)
        const auto made = (*opened)->Sheet((*sheets)[static_cast<std::size_t>(at)].Code);
        ASSERT_TRUE(made.Ok());
        for (const records::TItem& item : made->Items)
            if (made->Markings.back().Results[static_cast<std::size_t>(item.Number - 1)] !=
                records::TResult::rsRight)
                printed.push_back(item.Problem.toStdString());
    }
    std::vector<std::string> shown = Lines(review.out);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], printed[0]);
    EXPECT_EQ(std::set<std::string>(shown.begin() + 1, shown.end()),
              std::set<std::string>(printed.begin() + 1, printed.end()));
    // Recorded as two sheets, every item a review item.
    for (const std::size_t at : {0u, 1u}) {
        const auto made = (*opened)->Sheet((*sheets)[at].Code);
        ASSERT_TRUE(made.Ok());
        EXPECT_TRUE(made->Settings.value("review").toBool());
        for (const records::TItem& item : made->Items)
            EXPECT_TRUE(item.Review);
    }
    EXPECT_EQ((*sheets)[0].Count + (*sheets)[1].Count, static_cast<int>(printed.size()));
    EXPECT_GT(QFileInfo(QString::fromStdString(Path("review.pdf"))).size(), 0);

    const Outcome unknown = RunWith({"review", "--pupil", "小刚", "--records", store});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("小刚"), std::string::npos);
}
