// The store on real SQLite files: record, reopen, mark, mark again; pupils;
// codes; a change that fails half-way leaves the store as it was.
#include "StoreTests.h"

#include "records/Schema.h"
#include "records/SheetCode.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <sys/stat.h>

using namespace recordstests;
using records::TResult;

namespace {

// Runs a count query and returns the number, or -1 when the query fails; EXPECT_TRUE records the
// failure but lets the calling test go on. The table name is spliced into the SQL as it stands, so
// callers pass only fixed table names.
int Count(records::TStore& store, const char* table) {
    const auto counted =
        store.Database().Single(QStringLiteral("SELECT count(*) FROM %1").arg(table));
    EXPECT_TRUE(counted.Ok());
    return counted.Ok() ? counted->toInt() : -1;
}

// A fixed UTC instant, so a marking's time compares exactly when it is read back; the second
// marking below uses this plus 60 seconds, which keeps the two distinct and in order.
const QDateTime MarkedAt(QDate(2026, 3, 15), QTime(18, 0), Qt::UTC);

} // namespace

TEST_F(StoreTest, ARecordedSheetIsReadBackAfterReopeningAndMarkedWithHistory) {
    QString code;
    const records::TNewSheet made = SheetFor("小明", QStringLiteral("三年级二班"));
    {
        auto store = OpenStore(File());
        ASSERT_TRUE(store);
        const auto codes = store->Record(std::span(&made, 1));
        ASSERT_TRUE(codes.Ok()) << codes.Error().Message;
        ASSERT_EQ(codes->size(), 1u);
        code = codes->front();
    }
    // The first store has closed at the end of the block above, so finding the sheet here shows it
    // was written to the file and was not just held by the open connection.
    auto store = OpenStore(File());
    ASSERT_TRUE(store);
    // The code is looked up in lower case, so Sheet must normalise it; NormalSheetCode upper-cases
    // codes, as the code test further down shows.
    auto sheet = store->Sheet(code.toLower());
    ASSERT_TRUE(sheet.Ok());
    EXPECT_EQ(sheet->Summary.Pupil, "小明");
    EXPECT_EQ(sheet->Summary.ClassName, "三年级二班");
    EXPECT_EQ(sheet->Summary.Made, made.Made);
    EXPECT_EQ(sheet->Summary.Kind, 1);
    EXPECT_EQ(sheet->Items, made.Items);
    EXPECT_EQ(sheet->Settings, made.Settings);
    // An unmarked sheet has no score at all, which is different from a tally of zeros.
    EXPECT_FALSE(sheet->Summary.Score);
    EXPECT_TRUE(sheet->Markings.empty());

    const std::vector<TResult> first = {TResult::rsRight, TResult::rsWrong, TResult::rsRight,
                                        TResult::rsBlank, TResult::rsWrong};
    // Tallying R, W, R, B, W gives 2 right, 2 wrong and 1 blank, which shows the field order of
    // TTally as used here.
    const auto tally = store->Mark(code, first, MarkedAt);
    ASSERT_TRUE(tally.Ok());
    EXPECT_EQ(*tally, (records::TTally{2, 2, 1}));
    // The second marking makes all five right. The sheet's score follows the latest marking
    // ({5,0,0}), while both markings stay in its history in the order they were made.
    const std::vector<TResult> second(5, TResult::rsRight);
    ASSERT_TRUE(store->Mark(code, second, MarkedAt.addSecs(60)).Ok());

    sheet = store->Sheet(code);
    ASSERT_TRUE(sheet.Ok());
    ASSERT_EQ(sheet->Markings.size(), 2u);
    EXPECT_EQ(sheet->Markings[0].Results, first);
    EXPECT_EQ(sheet->Markings[0].Marked, MarkedAt);
    EXPECT_EQ(sheet->Markings[1].Results, second);
    EXPECT_EQ(sheet->Summary.Score, (records::TTally{5, 0, 0}));
    // Listing the pupil's sheets reports the same latest score and an item count of 5, the number
    // of items SheetFor makes by default in these tests.
    const auto listed = store->Sheets(QStringLiteral("小明"));
    ASSERT_TRUE(listed.Ok()) << listed.Error().Message;
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front().Score, (records::TTally{5, 0, 0}));
    EXPECT_EQ(listed->front().Count, 5);

    // A decomposition has no answers to keep.
    const records::TNewSheet decompose = records::SheetOfSet(
        DrawnSet(ProblemType::ptDecompose, 3, 5), ".", {"小明", {}}, made.Made, "2.0");
    const auto codes = store->Record(std::span(&decompose, 1));
    ASSERT_TRUE(codes.Ok()) << codes.Error().Message;
    const auto read = store->Sheet(codes->front());
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(read->Items, decompose.Items);
    EXPECT_EQ(read->Items[0].Answer, "");
}

// A sheet is recorded with every answer although none was printed: worked
// out from the forms, equal to the answers of the same draw with the key,
// and the draw itself (its problems) the same either way.
TEST(SheetRecord, AnswersAreWorkedOutWithoutChangingTheDraw) {
    for (const ProblemType type : {ProblemType::ptAdd, ProblemType::ptDivide,
                                   ProblemType::ptReverseSubtract, ProblemType::ptFourOpMix}) {
        const TProblemSet plain = DrawnSet(type, 30, 11);
        // Same arguments with a trailing true for the keyed set. Equal texts at every index show
        // that working out answers for the plain set consumed nothing from the draw.
        const TProblemSet keyed = DrawnSet(type, 30, 11, true);
        const records::TNewSheet sheet = records::SheetOfSet(plain, ".", {"a", {}}, {}, "2.0");
        ASSERT_EQ(sheet.Items.size(), keyed.Problems.size());
        for (std::size_t i = 0; i < sheet.Items.size(); ++i) {
            EXPECT_EQ(plain.Problems[i].Text, keyed.Problems[i].Text);
            EXPECT_EQ(sheet.Items[i].Answer.toStdString(), keyed.Problems[i].Answer);
            EXPECT_FALSE(sheet.Items[i].Answer.isEmpty());
            // Items are numbered from 1, so the item at index i has Number i + 1.
            EXPECT_EQ(sheet.Items[i].Number, static_cast<int>(i) + 1);
        }
    }
    // Decomposition has no answer to store.
    const TProblemSet decompose = DrawnSet(ProblemType::ptDecompose, 4, 3);
    for (const auto& item : records::SheetOfSet(decompose, ".", {"a", {}}, {}, "2.0").Items)
        EXPECT_TRUE(item.Answer.isEmpty());
}

TEST_F(StoreTest, TheFileIsTheOwnersOnlyAndKeptInWalWithForeignKeys) {
    // The parent folders do not exist yet, so opening must create them as well as the file.
    auto store = OpenStore(folder.filePath("new/folder/records.sqlite"));
    ASSERT_TRUE(store);
    struct stat info {};
    // QFile::encodeName gives the path in the local 8-bit encoding that POSIX stat expects.
    ASSERT_EQ(::stat(QFile::encodeName(store->Path()).constData(), &info), 0);
    // Masking with 0777 drops the file-type bits and keeps the permission bits; 0600 means read
    // and write for the owner and nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(store->Database().Single("PRAGMA journal_mode")->toString(), "wal");
    // In SQLite, foreign_keys is a setting of each connection and is off by default, so this shows
    // that the store's own connection turns it on.
    EXPECT_EQ(store->Database().Single("PRAGMA foreign_keys")->toInt(), 1);
    // A user_version equal to the last schema step's Version shows that every migration step ran
    // on a new file.
    EXPECT_EQ(store->Database().Single("PRAGMA user_version")->toInt(),
              records::SchemaSteps().back().Version);
}

TEST_F(StoreTest, PupilsAreUniqueWithinAClassAndTakeTheirSheetsWithThem) {
    auto store = OpenStore(File());
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->AddPupil("小红", "一班").Ok());
    ASSERT_TRUE(store->AddPupil("小红", "二班").Ok());
    // The padded name is trimmed before the check, so it clashes with 小红 already in 一班 and is
    // refused as bad input.
    const auto twice = store->AddPupil(" 小红 ", "一班");
    ASSERT_FALSE(twice.Ok());
    EXPECT_EQ(twice.Error().Code, base::TFailureCode::fcInput);
    // The name alone is in two classes: refused, the class picks one.
    EXPECT_FALSE(store->FindPupil({"小红", {}}).Ok());
    EXPECT_EQ(store->FindPupil({"小红", QStringLiteral("二班")})->ClassName, "二班");
    // Recording for the name alone is refused too, and adds nothing.
    const records::TNewSheet ambiguous = SheetFor("小红");
    EXPECT_FALSE(store->Record(std::span(&ambiguous, 1)).Ok());
    // The count is still 2, which shows the refused recording did not add a pupil for the
    // ambiguous name.
    EXPECT_EQ(Count(*store, "pupils"), 2);

    const records::TNewSheet sheets[] = {SheetFor("小红", QStringLiteral("一班")),
                                         SheetFor("小刚")};
    // 小刚 is not known yet, so recording for him adds him with an empty class. The streamed message
    // calls Record a second time, but only when the assertion fails.
    ASSERT_TRUE(store->Record(sheets).Ok()) << store->Record(sheets).Error().Message;
    EXPECT_EQ(store->FindPupil({"小刚", {}})->ClassName, ""); // added on the way
    ASSERT_TRUE(store
                    ->Mark(store->Sheets("小红")->front().Code,
                           std::vector<TResult>(5, TResult::rsRight), MarkedAt)
                    .Ok());

    // A name taken in the class is refused; the same name in another class is not.
    ASSERT_TRUE(store->AddPupil("小明", "一班").Ok());
    // 小明 now exists in 一班, so renaming 一班's 小红 to 小明 is refused, while 二班's 小红 may take that name.
    EXPECT_EQ(store->RenamePupil({"小红", QStringLiteral("一班")}, "小明").Error().Code,
              base::TFailureCode::fcInput);
    ASSERT_TRUE(store->RenamePupil({"小红", QStringLiteral("二班")}, "小明").Ok());
    // A name that is blank after trimming is refused.
    EXPECT_FALSE(store->RenamePupil({"小刚", {}}, "  ").Ok());
    ASSERT_TRUE(store->RenamePupil({"小红", QStringLiteral("一班")}, "小丽").Ok());
    // The renamed pupil keeps its sheet, which is now found under the new name.
    EXPECT_EQ(store->Sheets("小丽")->size(), 1u);

    // Removing 小丽 takes her marked sheet with it: sheets go from 2 to 1, items from 10 to 5 (小刚's
    // sheet remains), and the marking and its marks go as well.
    ASSERT_TRUE(store->RemovePupil({"小丽", QStringLiteral("一班")}).Ok());
    EXPECT_EQ(Count(*store, "sheets"), 1);
    EXPECT_EQ(Count(*store, "items"), 5);
    EXPECT_EQ(Count(*store, "markings"), 0);
    EXPECT_EQ(Count(*store, "marks"), 0);
    // The pupil is gone, so a second removal finds nobody and fails.
    EXPECT_FALSE(store->RemovePupil({"小丽", {}}).Ok());
}

TEST_F(StoreTest, CodesComeFromTheAlphabetAndAClashDrawsAnother) {
    for (int i = 0; i < 200; ++i) {
        // Each random code is already in normal form, since normalising gives back the same
        // string.
        const QString code = records::RandomSheetCode();
        ASSERT_EQ(records::NormalSheetCode(code), code) << code.toStdString();
    }
    EXPECT_EQ(records::NormalSheetCode(" k7m2qx "), "K7M2QX");
    // Codes that are too short or too long are refused, and so are codes containing 0, I, L, 1 or
    // O.
    for (const char* bad : {"K7M2Q", "K7M2QXX", "K7M2Q0", "K7M2QI", "K7M2QL", "K7M2Q1", "K7M2QO"})
        EXPECT_FALSE(records::NormalSheetCode(bad)) << bad;

    auto store = OpenStore(File());
    ASSERT_TRUE(store);
    // Sheet a takes the first AAAAAA. Sheet b then draws AAAAAA twice more, and each clashes,
    // before it takes BBBBBB. The empty list afterwards shows there were exactly four draws.
    QStringList given = {"AAAAAA", "AAAAAA", "AAAAAA", "BBBBBB"};
    store->SetCodeSource([&] { return given.takeFirst(); });
    const records::TNewSheet sheets[] = {SheetFor("a"), SheetFor("b")};
    const auto codes = store->Record(sheets);
    ASSERT_TRUE(codes.Ok());
    EXPECT_EQ(*codes, (std::vector<QString>{"AAAAAA", "BBBBBB"}));
    EXPECT_TRUE(given.isEmpty());

    // A sheet that carries its printed code keeps it; another sheet's code
    // is refused and the class set with it, whole.
    records::TNewSheet printed[] = {SheetFor("c"), SheetFor("d")};
    printed[0].Code = "CCCCCC";
    const auto kept = store->Record(std::span(printed, 1));
    ASSERT_TRUE(kept.Ok());
    EXPECT_EQ(*kept, (std::vector<QString>{"CCCCCC"}));
    // The given list is used up, so random codes are drawn again for the sheet that needs a fresh
    // one.
    store->SetCodeSource(records::RandomSheetCode);
    printed[0].Code.clear(); // the first of the set is given a fresh one
    printed[1].Code = "AAAAAA";
    // The second sheet carries AAAAAA, which sheet a already holds. The whole set is refused with
    // that code named, and three sheets remain (a, b, c), so the first sheet of the set was not
    // kept either.
    const auto clash = store->Record(printed);
    ASSERT_FALSE(clash.Ok());
    EXPECT_NE(clash.Error().Message.find("AAAAAA"), std::string::npos);
    const auto sheetsNow = store->Sheets();
    ASSERT_TRUE(sheetsNow.Ok());
    EXPECT_EQ(sheetsNow->size(), 3u);
}

TEST_F(StoreTest, ARefusedMarkingChangesNothing) {
    auto store = OpenStore(File());
    ASSERT_TRUE(store);
    const records::TNewSheet made = SheetFor("a");
    const QString code = store->Record(std::span(&made, 1))->front();
    const std::vector<TResult> four(4, TResult::rsRight);
    const std::vector<TResult> five(5, TResult::rsRight);
    // Four results for a five-item sheet and an unknown code are both refused as bad input, and
    // neither leaves a marking or a mark row behind.
    EXPECT_EQ(store->Mark(code, four, MarkedAt).Error().Code, base::TFailureCode::fcInput);
    EXPECT_EQ(store->Mark("ZZZZZZ", five, MarkedAt).Error().Code, base::TFailureCode::fcInput);
    EXPECT_EQ(Count(*store, "markings"), 0);
    EXPECT_EQ(Count(*store, "marks"), 0);
}

// A store that runs out of room half-way through a class set keeps none of
// it: the sheets recorded before the failure are rolled back with it.
TEST_F(StoreTest, AFailedRecordingLeavesTheStoreAsItWas) {
    auto store = OpenStore(File());
    ASSERT_TRUE(store);
    const records::TNewSheet first = SheetFor("a");
    ASSERT_TRUE(store->Record(std::span(&first, 1)).Ok());
    const int pages = store->Database().Single("PRAGMA page_count")->toInt();
    // Capping the file at its current size plus 2 pages leaves room for a few new rows but not for
    // 40 sheets of 100 items, so the failure comes part-way through the set.
    ASSERT_TRUE(store->Database().Run(QStringLiteral("PRAGMA max_page_count = %1").arg(pages + 2)));
    std::vector<records::TNewSheet> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(SheetFor(QStringLiteral("pupil %1").arg(i), {}, 100, i));
    const auto recorded = store->Record(many);
    ASSERT_FALSE(recorded.Ok());
    EXPECT_EQ(recorded.Error().Code, base::TFailureCode::fcWrite);
    // The write error names the store's file path.
    EXPECT_NE(recorded.Error().Message.find(File().toStdString()), std::string::npos);
    // The counts match the state after the first sheet alone (1 pupil, 1 sheet, 5 items), so none
    // of the 40 new pupils or their sheets remained.
    EXPECT_EQ(Count(*store, "pupils"), 1);
    EXPECT_EQ(Count(*store, "sheets"), 1);
    EXPECT_EQ(Count(*store, "items"), 5);
}

// A stored sheet becomes the problem set it was printed from: what binding
// it to a worksheet reads (kind, top-student mode, texts in order).
TEST_F(StoreTest, AStoredSheetGivesBackTheSetItWasPrintedFrom) {
    TProblemSet drawn = DrawnSet(ProblemType::ptMultiply, 12, 21);
    drawn.TopStudent = true;
    const records::TNewSheet made =
        records::SheetOfSet(drawn, ".", {"小红", {}}, MarkedAt, QStringLiteral("2.0"));
    auto store = OpenStore(File());
    ASSERT_TRUE(store);
    const auto codes = store->Record(std::span(&made, 1));
    ASSERT_TRUE(codes.Ok());
    const auto sheet = store->Sheet(codes->front());
    ASSERT_TRUE(sheet.Ok());
    const TProblemSet rebuilt = records::ProblemSetOfSheet(*sheet);
    EXPECT_EQ(rebuilt.Settings.problemType, ProblemType::ptMultiply);
    EXPECT_TRUE(rebuilt.TopStudent);
    // The rebuilt set does not ask for an answer key, yet each problem still carries the answer
    // stored with its item.
    EXPECT_FALSE(rebuilt.Answers);
    ASSERT_EQ(rebuilt.Problems.size(), drawn.Problems.size());
    for (std::size_t i = 0; i < drawn.Problems.size(); ++i) {
        EXPECT_EQ(rebuilt.Problems[i].Text, drawn.Problems[i].Text);
        EXPECT_EQ(rebuilt.Problems[i].FactKey, drawn.Problems[i].FactKey);
        EXPECT_EQ(rebuilt.Problems[i].Answer, made.Items[i].Answer.toStdString());
    }
}

TEST_F(StoreTest, SheetsOfAnySizeAreReadBackWholeAndInOrder) {
    // Items go in several rows a statement: sizes around those batches.
    const std::vector<int> sizes = {1, 24, 25, 26, 51, 100};
    std::vector<records::TNewSheet> made;
    for (const int size : sizes)
        made.push_back(SheetFor(QStringLiteral("p%1").arg(size), {}, size, size));
    auto store = OpenStore(File());
    ASSERT_TRUE(store);
    const auto codes = store->Record(made);
    ASSERT_TRUE(codes.Ok()) << codes.Error().Message;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const auto sheet = store->Sheet((*codes)[i]);
        ASSERT_TRUE(sheet.Ok());
        // Count and the items, compared in order, must match each size exactly; a row dropped or
        // reordered at a batch edge would show here.
        EXPECT_EQ(sheet->Summary.Count, sizes[i]);
        EXPECT_EQ(sheet->Items, made[i].Items) << sizes[i];
    }
}
