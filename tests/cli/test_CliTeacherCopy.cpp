// The teacher's copy as the PDF shows it: after the sheet (and its answer
// pages), numbered by itself, titled 教师用卷, each answer of the answer key
// in red in its problem's cell, after the "=" or in the box.
#include "support/CliTestSupport.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

using namespace testsupport;

// Points are 1/72 inch, so a point coordinate times Dpi / 72 = 2 gives pixels: a box starting at
// 100 pt starts at pixel 200.
constexpr int Dpi = 144;

// A page of a PDF rendered in colour at Dpi.
QImage RenderPage(const QString& pdf, int page, const QString& folder) {
    // With -singlefile, pdftoppm writes the one page selected by -f and -l to stem + ".png", with
    // no page-number suffix, so each call reuses the same file name.
    const QString stem = QDir(folder).filePath(QStringLiteral("page"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                   QString::number(Dpi), QStringLiteral("-f"), QString::number(page),
                   QStringLiteral("-l"), QString::number(page), pdf, stem});
    // If the render fails or times out, the test is marked failed, and a missing PNG loads as a
    // null image, which callers check with isNull.
    EXPECT_TRUE(process.waitForFinished(60000));
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The red pixels and the dark pixels of any other colour in a box in points.
struct TInk {
    // Pixel counts inside one box, filled by InkIn.
    int Red = 0, Other = 0;
};

// The box is scaled from points to pixels, widened to whole pixels and clipped to the image. A
// pixel counts as Red if its red is above 150 and its green and blue are below 100; otherwise it
// counts as Other if its gray is below 128. Red is tested first, so pure red (255,0,0), whose
// qGray is 87, is counted only as Red; a mid-gray of 140 counts as neither.
TInk InkIn(const QImage& image, const QRectF& box) {
    const QRect pixels = QRectF(box.topLeft() * Dpi / 72.0, box.size() * Dpi / 72.0)
                             .toAlignedRect()
                             .intersected(image.rect());
    TInk ink;
    // QRect's bottom() and right() are the last pixel inside the rect, so both loops include them.
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                ++ink.Red;
            else if (qGray(c.rgb()) < 128)
                ++ink.Other;
        }
    return ink;
}

// The footer's page number, "k / n": the words beside the slash.
QString PageNumber(const std::vector<TWord>& page) {
    // Only words on the slash's line are used, with centres within 2 pt of it vertically. "before"
    // is a word ending up to 8 pt left of the slash, and "after" is one starting up to 8 pt right
    // of it; later matches replace earlier ones. A missing side leaves that side empty, for
    // example " / 2".
    const TWord slash = FirstWord(page, QStringLiteral("/"));
    QString before, after;
    for (const TWord& word : page) {
        if (std::abs(word.Box.center().y() - slash.Box.center().y()) > 2)
            continue;
        if (word.Box.right() <= slash.Box.left() && word.Box.right() > slash.Box.left() - 8)
            before = word.Text;
        if (word.Box.left() >= slash.Box.right() && word.Box.left() < slash.Box.right() + 8)
            after = word.Text;
    }
    return before + QStringLiteral(" / ") + after;
}

// The teacher copy is expected to start after SheetPages + AnswerPages pages and to have
// SheetPages pages of its own.
struct TTeacherCase {
    const char* Name;
    std::vector<std::string> Arguments;
    worksheets::TWorksheetKind Kind;
    int Count;
    int SheetPages, AnswerPages;
    bool Box; // the answer goes into the box
};

// Box is true only for the reverse type, whose answer goes between brackets instead of after "=".
const TTeacherCase TeacherCases[] = {
    {"jiajian with answers",
     {"--type", "1", "--count", "14", "--answers"},
     worksheets::TWorksheetKind::wkJiajian,
     14,
     2,
     1,
     false},
    {"reverse, numbered",
     {"--type", "6", "--count", "12", "--numbers"},
     worksheets::TWorksheetKind::wkJiajian,
     12,
     1,
     0,
     true},
    {"chengchu, decimals",
     {"--type", "9", "--count", "9", "--decimals", "fixed", "--places", "2"},
     worksheets::TWorksheetKind::wkChengchu,
     9,
     1,
     0,
     false},
    {"top student",
     {"--type", "11", "--count", "100", "--top-student", "--answers"},
     worksheets::TWorksheetKind::wkFengkuang,
     100,
     2,
     2,
     false},
};

// The answers as the key gives them: the set drawn again with --answers.
QStringList KeyAnswers(std::vector<std::string> arguments) {
    // The answer is the part of each output line after the first tab. If a line has no tab, find
    // gives npos, npos + 1 wraps to 0, and the whole line is taken.
    arguments.push_back("--answers");
    QStringList answers;
    for (const std::string& line : Lines(RunWith(arguments).out))
        answers << QString::fromStdString(line.substr(line.find('\t') + 1));
    return answers;
}

TEST_F(CliPages, TheTeacherCopyFollowsWithEachAnswerInRedInItsProblemsCell) {
    for (const TTeacherCase& c : TeacherCases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> arguments = c.Arguments;
        // Both runs use the same seed, so the key and the teacher copy show the same set of
        // problems.
        arguments.insert(arguments.end(), {"--seed", "9"});
        const QStringList answers = KeyAnswers(arguments);
        ASSERT_EQ(answers.size(), c.Count);
        arguments.insert(arguments.end(), {"--teacher-copy", "--pdf", Path("t.pdf")});
        const Outcome run = RunWith(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const QString pdf = folder.filePath(QStringLiteral("t.pdf"));
        // For "jiajian with answers" this is 2 + 1 + 1 = 4, so the PDF must have 3 + 2 = 5 pages.
        const int first = c.SheetPages + c.AnswerPages + 1;
        ASSERT_EQ(PdfPages(pdf), first - 1 + c.SheetPages);
        const std::vector<TWord> words = Words(pdf);
        const std::vector<QRectF> cells = ProblemCells(c.Kind);
        for (int page = 0; page < c.SheetPages; ++page) {
            SCOPED_TRACE(page);
            const std::vector<TWord> on = WordsOnPage(words, first + page);
            ASSERT_FALSE(FirstWord(on, QStringLiteral("教师用卷")).Text.isEmpty());
            EXPECT_TRUE(FirstWord(on, QStringLiteral("数学作业练习")).Text.isEmpty());
            EXPECT_EQ(PageNumber(on), QStringLiteral("%1 / %2").arg(page + 1).arg(c.SheetPages));
            const QImage image = RenderPage(pdf, first + page, folder.path());
            ASSERT_FALSE(image.isNull());
            for (std::size_t k = 0; k < cells.size(); ++k) {
                // Problems fill the cells page by page: with n cells on a page, cell k of the
                // second page (page 1) holds problem n + k.
                const int i = page * static_cast<int>(cells.size()) + static_cast<int>(k);
                // The last page may be only partly filled, so the loop stops once every problem
                // has been checked.
                if (i >= c.Count)
                    break;
                const TCellWords cell = CellWords(on, cells[k]);
                // The answer is the word that stands where the sheet has
                // none: the last, or the one between the box's brackets.
                ASSERT_GE(cell.Rest.size(), 3u) << "problem " << i;
                const auto bracket =
                    std::find_if(cell.Rest.begin(), cell.Rest.end(),
                                 [](const TWord& word) { return word.Text == QLatin1String("("); });
                // A boxed answer needs "(", the answer and ")" from the bracket onward. Without a
                // box, this check always passes and the bracket is not used.
                ASSERT_TRUE(!c.Box || cell.Rest.end() - bracket >= 3) << "problem " << i;
                const TWord answer = c.Box ? *(bracket + 1) : cell.Rest.back();
                EXPECT_EQ(answer.Text, answers[i]) << "problem " << i;
                EXPECT_TRUE(cells[k].contains(answer.Box)) << "problem " << i;
                if (c.Box) {
                    EXPECT_EQ((bracket + 2)->Text, QStringLiteral(")"));
                }
                // The answer must be drawn with more than 5 red pixels and no other dark ink,
                // while the first word of the problem must have dark ink and no red.
                const TInk ink = InkIn(image, answer.Box);
                EXPECT_GT(ink.Red, 5) << "problem " << i;
                EXPECT_EQ(ink.Other, 0) << "problem " << i;
                const TInk problem = InkIn(image, cell.Rest.front().Box);
                EXPECT_EQ(problem.Red, 0) << "problem " << i;
                EXPECT_GT(problem.Other, 5) << "problem " << i;
            }
        }
    }
}

// A refused teacher copy exits with status 2, prints the message to stderr, writes nothing to
// stdout and creates no PDF. The class list holds a single name, so it is a valid list.
TEST(CliTeacherCopy, IsRefusedForDecompositionAndClassSets) {
    QTemporaryDir folder;
    const QString list = folder.filePath(QStringLiteral("class.txt"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("王小明\n");
    file.close();
    const struct {
        std::vector<std::string> Arguments;
        const char* Message;
    } cases[] = {
        {{"--type", "0"}, "--teacher-copy 不能用于 --type 0"},
        {{"--type", "1", "--class", list.toStdString(), "--no-record"},
         "--teacher-copy 不能和 --class 一起用"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = c.Arguments;
        arguments.insert(arguments.end(),
                         {"--teacher-copy", "--pdf", folder.filePath("x.pdf").toStdString()});
        const Outcome run = RunWith(arguments);
        EXPECT_EQ(run.status, 2) << c.Message;
        EXPECT_NE(run.err.find(c.Message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(QFile::exists(folder.filePath("x.pdf")));
    }
}

} // namespace
