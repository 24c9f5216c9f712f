// The window's commands: printing through the print dialog and the DOCX
// and PDF exports through the save dialog, read back as the user's files.
#include "support/DocxTestSupport.h"
#include "support/Form1Test.h"
#include "support/PdfTools.h"

#include "app/Preview.h"
#include "worksheets/WorksheetRule.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::FakeDialogs;
using testsupport::Form1Test;
using testsupport::PdfPages;
using testsupport::Shown;
using worksheets::TWorksheetKind;

// The text of a PDF as laid out on its pages.
QString PdfText(const QString& file) {
    // The PDF is run through poppler's pdftotext with -layout, which keeps the text in its page
    // layout.
    return testsupport::Poppler("pdftotext", file, {QStringLiteral("-layout")});
}

// Every problem in list order in the text of a PDF (the grid read row by
// row). Bare numbers (decompositions) are whole words of the text. Blanks are
// left out of the other problems: poppler may join a short one ("8×7=").
// Whole numbers only: "1×1=" must not be found inside "21×1=".
void ExpectProblemsInOrder(const QString& text, const QStringList& problems) {
    // Two views of the text are used. Words, split on whitespace, are used to find bare numbers.
    // The flat text, with every whitespace character removed, is used for problems that contain
    // blanks.
    const QRegularExpression blanks("\\s");
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    const QString flat = QString(text).remove(blanks);
    qsizetype word = 0;
    qsizetype at = 0;
    for (const QString& problem : problems) {
        // A problem with no space is a decomposition number. It must appear as a whole word at or
        // after the word just past the previous match, so a number that appears twice is found
        // twice in order.
        if (!problem.contains(' ')) {
            word = words.indexOf(problem, word);
            ASSERT_GE(word, 0) << problem.toStdString();
            ++word;
            continue;
        }
        // The lookbehind rejects a match that follows a digit or a dot. The problem is escaped
        // after its blanks are removed, to match the flat text.
        const QRegularExpression alone("(?<![\\d.])" +
                                       QRegularExpression::escape(QString(problem).remove(blanks)));
        const QRegularExpressionMatch found = alone.match(flat, at);
        ASSERT_TRUE(found.hasMatch()) << problem.toStdString();
        // Searching continues from the end of this match, so the problems must appear in list
        // order. This cursor is separate from the word cursor above.
        at = found.capturedEnd();
    }
}

// Printing: the fake dialog plays the user; a PDF printer stands in for paper.
class PrintTest : public Form1Test {
protected:
    // How often the footer "page / pages" of page `page` shows in the text.
    static qsizetype Footers(const QString& text, int page, int pages) {
        // The spaces around the slash are optional. For page 3 of 3, both "3/3" and "3 / 3" match,
        // but "13/3" does not, because of the word boundaries.
        return text.count(QRegularExpression(QString("\\b%1 ?/ ?%2\\b").arg(page).arg(pages)));
    }

    void PrintToPdf(const QString& pageRanges = {}, int copies = 1) {
        // The fake dialog plays a user who accepts. It records the page count offered and the
        // paper size already chosen, then sends the output to the PDF file.
        dialogs.answerPrint = [this, pageRanges, copies](QPrinter& printer, int pageCount) {
            offered = pageCount;
            preselectedSize = printer.pageLayout().pageSize().id();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            // The range is applied only when one is given. Otherwise the printer keeps its
            // default, which prints every page.
            if (!pageRanges.isEmpty()) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setPageRanges(QPageRanges::fromString(pageRanges));
            }
            printer.setCopyCount(copies);
            return true;
        };
    }

    QTemporaryDir folder;
    // Members are initialised in the order they are declared, so folder already exists when its
    // path is read here.
    QString pdf = folder.filePath("print.pdf");
    int offered = 0;
    // Custom is only the starting value, and the A4 check below can pass only if the print
    // callback actually ran.
    QPageSize::PageSizeId preselectedSize = QPageSize::Custom;
};

TEST_F(PrintTest, PrintsThePagesOnScreenThenShowsTheSameProblemsAgain) {
    form->edt1->setText("27");
    SelectType(8);
    // 27 problems at nine to a page fill 3 pages.
    ASSERT_EQ(form->prvw1->PageCount(), 3);
    const QStringList problems = form->Sheets().Problems();
    // The returned pointer counts how many times the chengchu pages are prepared from here on.
    int* prepared = CountPreparedPages(TWorksheetKind::wkChengchu);
    PrintToPdf();
    Runs();

    Click(form->btn2);
    EXPECT_EQ(dialogs.printDialogs, 1);
    EXPECT_EQ(offered, 3);
    EXPECT_EQ(preselectedSize, QPageSize::A4);
    EXPECT_EQ(PdfPages(pdf), 3);
    const QString text = PdfText(pdf);
    ExpectProblemsInOrder(text, problems);
    EXPECT_TRUE(text.contains("乘法列竖式计算"));
    // The last page's footer, "3 / 3", appears exactly once.
    EXPECT_EQ(Footers(text, 3, 3), 1);

    // Prepared and shown again from the same problems; nothing new drawn.
    EXPECT_EQ(*prepared, 3);
    EXPECT_EQ(form->Sheets().Problems(), problems);
    EXPECT_EQ(form->prvw1->PageCount(), 3);
    EXPECT_EQ(Runs(), 0);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(PrintTest, PrintsTheAnswerPagesWithTheWorksheet) {
    form->edt1->setText("27");
    SelectType(8);
    Click(form->chk2);
    // The 27 answers fit on one page, added after the three worksheet pages.
    ASSERT_EQ(form->prvw1->PageCount(), 4);
    PrintToPdf();
    Click(form->btn2);
    EXPECT_EQ(offered, 4);
    EXPECT_EQ(PdfPages(pdf), 4);
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains("参考答案"));
    // The sheet's three pages and the answer page number their own.
    EXPECT_EQ(Footers(text, 3, 3), 1);
    EXPECT_EQ(Footers(text, 1, 1), 1);
    // Neither numbering counts the answer page as page 4.
    EXPECT_EQ(Footers(text, 4, 4), 0);
    // Each answer line holds the problem number, the trimmed problem and its answer. The last line
    // checked is problem 27.
    EXPECT_TRUE(text.contains("27. " + form->Sheets().Problems().last().trimmed() + " " +
                              form->Sheets().Answers.last()));
}

TEST_F(PrintTest, PageRangeAndCopiesAreHonoured) {
    form->edt1->setText("27");
    SelectType(8);
    PrintToPdf("2-3", 2);
    Click(form->btn2);
    // Pages 2 and 3, two copies each, give 4 PDF pages. Page 1 does not appear at all.
    EXPECT_EQ(PdfPages(pdf), 4);
    const QString text = PdfText(pdf);
    EXPECT_EQ(Footers(text, 1, 3), 0);
    EXPECT_EQ(Footers(text, 2, 3), 2);
    EXPECT_EQ(Footers(text, 3, 3), 2);
}

TEST_F(PrintTest, TopStudentModeWithDecompositionPrintsTheDecompositionSheet) {
    // Top-student mode with type 0 still prints the decomposition sheet: 24 numbers on one page.
    Click(form->chk1);
    PrintToPdf();
    Click(form->btn2);
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_TRUE(PdfText(pdf).contains("数的分解"));
}

TEST_F(PrintTest, CancelOrNoPrinterPrintsNothingButShowsTheSheetAgain) {
    const QStringList problems = form->Sheets().Problems();
    int* prepared = CountPreparedPages(TWorksheetKind::wkFenjie);
    Runs();

    Click(form->btn2); // the fake dialog cancels
    EXPECT_EQ(dialogs.printDialogs, 1);
    // Even a cancelled print prepares the sheet once, to show it again.
    EXPECT_EQ(*prepared, 1);

    dialogs.hasPrinter = false;
    PrintToPdf();
    Click(form->btn2);
    // The count stays at 1 from the cancel above. No dialog is opened without a printer, only the
    // message.
    EXPECT_EQ(dialogs.printDialogs, 1); // no dialog without a printer
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0], (Shown{Shown::Message, "系统中没有安装打印机，无法打印。"}));
    // The no-printer path also prepares the pages once, which brings the counter to 2.
    EXPECT_EQ(*prepared, 2);

    // Neither path wrote the PDF file.
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(form->Sheets().Problems(), problems);
    EXPECT_EQ(form->prvw1->PageCount(), 1);
    EXPECT_EQ(Runs(), 0);
}

class ExportTest : public Form1Test {
protected:
    void SetUp() override {
        Form1Test::SetUp();
        // Opening a URL is replaced here: the URL is recorded, and the value of opens stands for
        // whether the desktop managed to open it.
        form->OpenUrl = [this](const QUrl& url) {
            opened.push_back(url);
            return opens;
        };
    }
    // The user picks `name` in the save dialog.
    void Choose(const QString& name) {
        // Whatever the dialog proposes, the user picks name. The name is passed on exactly as
        // chosen, with no extension added.
        dialogs.answerSave = [name](const app::TSaveDialog&) { return std::optional(name); };
    }
    // Three chengchu pages on screen (27 problems of type 8), the pages
    // prepared counted and the runs from here on, and the save dialog
    // answering "作业" in the folder.
    struct TOnScreen {
        // Problems is the list shown on screen. Prepared points at the counter of chengchu
        // preparations. Chosen is the file name without any extension.
        QStringList Problems;
        int* Prepared;
        QString Chosen;
    };
    TOnScreen ShowThreePagesAndChoose() {
        form->edt1->setText("27");
        SelectType(8);
        EXPECT_EQ(form->prvw1->PageCount(), 3);
        TOnScreen shown{form->Sheets().Problems(), CountPreparedPages(TWorksheetKind::wkChengchu),
                        folder.filePath("作业")};
        Runs();
        Choose(shown.Chosen);
        return shown;
    }
    // word/document.xml of an exported file, or nothing when it is no package.
    static QString Document(const QString& file) {
        // The file is read whole and unzipped. If there is no document.xml entry, an empty string
        // is returned.
        const auto package = testsupport::ReadZip(testsupport::ReadFile(file));
        const auto* entry = package.Find("word/document.xml");
        return entry ? QString::fromUtf8(entry->Data) : QString();
    }

    QTemporaryDir folder;
    std::vector<QUrl> opened;
    bool opens = true; // whether the desktop can open what is saved
};

TEST(ExportCommand, TheExtensionIsAppendedUnlessTheNameEndsInExactlyIt) {
    struct Case {
        QString (*rule)(const QString&);
        const char* chosen;
        const char* written;
    };
    // Both rules use the same case-sensitive test. An upper-case or mixed-case extension, an
    // extension followed by more text, or "docx" with no dot all get the extension added. A name
    // that is exactly ".docx" already ends in it and is kept as it is.
    const auto docx = &app::TForm1::DocxFileName;
    const auto pdf = &app::TForm1::PdfFileName;
    const Case cases[] = {
        {docx, "/home/a/题", "/home/a/题.docx"},
        {docx, "/home/a/题.docx", "/home/a/题.docx"},
        {docx, "/home/a/题.DOCX", "/home/a/题.DOCX.docx"},
        {docx, "/home/a/题.Docx", "/home/a/题.Docx.docx"},
        {docx, "/home/a/题.docx.bak", "/home/a/题.docx.bak.docx"},
        {docx, "/home/a/docx", "/home/a/docx.docx"},
        {docx, "/home/a/.docx", "/home/a/.docx"},
        {pdf, "/home/a/题", "/home/a/题.pdf"},
        {pdf, "/home/a/题.pdf", "/home/a/题.pdf"},
        {pdf, "/home/a/题.PDF", "/home/a/题.PDF.pdf"},
        {pdf, "/home/a/题.docx", "/home/a/题.docx.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rule(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.written)) << c.chosen;
}

TEST(ExportCommand, SaveDialogFilterBecomesNameFilters) {
    app::TSaveDialog dialog;
    // The filter reads as pairs of description and pattern, separated by bars. An empty
    // description leaves just the pattern. A description gets its pattern added in parentheses,
    // even when it already contains one.
    dialog.Filter = "|*.docx";
    EXPECT_EQ(dialog.NameFilters(), QStringList{"*.docx"});
    dialog.Filter = "Word (*.docx)|*.docx|All|*.*";
    EXPECT_EQ(dialog.NameFilters(), QStringList({"Word (*.docx) (*.docx)", "All (*.*)"}));
}

TEST_F(ExportTest, FilterAndDialogCarryTheCommandsSettings) {
    EXPECT_EQ(form->dlgSave1.FileName, "小学数学计算题");
    // One Chinese wording for each kind of file, in every dialog.
    EXPECT_EQ(form->dlgSave1.Filter, "Word 文档|*.docx");
    EXPECT_EQ(form->dlgSave1.Title, "导出 Word 文档");
    EXPECT_EQ(form->dlgSave2.Filter, "PDF 文件|*.pdf");
    EXPECT_EQ(form->dlgSave2.Title, "导出 PDF 文件");
    EXPECT_EQ(app::FileNameFilters(app::TFileKind::fkDocx), QStringList{"Word 文档 (*.docx)"});
    EXPECT_EQ(app::FileNameFilters(app::TFileKind::fkClassList),
              QStringList({"文本文件 (*.txt)", "所有文件 (*)"}));
    // Neither the save dialog nor the exporter asks before replacing a file.
    EXPECT_FALSE(form->dlgSave1.OverwritePrompt);
    // The exporter settings here are the ones it writes with: a file cache, progress display,
    // images as PNG, and the file opened after export.
    EXPECT_TRUE(form->dcxprt1.UseFileCache);
    EXPECT_TRUE(form->dcxprt1.ShowProgress);
    EXPECT_FALSE(form->dcxprt1.OverwritePrompt);
    EXPECT_FALSE(form->dcxprt1.DataOnly);
    EXPECT_TRUE(form->dcxprt1.OpenAfterExport);
    EXPECT_EQ(form->dcxprt1.PictureType, docx::TPictureType::gpPNG);
}

TEST_F(ExportTest, WritesThePagesOnScreenOpensThemAndShowsTheSameProblemsAgain) {
    const auto [problems, prepared, chosen] = ShowThreePagesAndChoose();

    Click(form->btn3);
    ASSERT_EQ(dialogs.proposed, std::vector<QString>{"小学数学计算题"});
    // The exporter's own dialog is switched off, so the save dialog's choice is the only one made.
    EXPECT_FALSE(form->dcxprt1.ShowDialog);
    // The chosen name has no extension, so ".docx" is added.
    const QString file = chosen + ".docx";
    EXPECT_EQ(form->dcxprt1.FileName, file);
    const QString document = Document(file);
    qsizetype at = 0;
    for (const QString& problem : problems) {
        // The leading blanks are kept for readers.
        const qsizetype found =
            document.indexOf("<w:t xml:space=\"preserve\">" + problem + "</w:t>", at);
        ASSERT_GE(found, 0) << problem.toStdString();
        at = found + 1;
    }
    // The progress display records the start with the page count, then each page index from 0,
    // then the end.
    EXPECT_EQ(dialogs.progress, QStringList({"start 3", "page 0", "page 1", "page 2", "end"}));
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(file)});
    EXPECT_TRUE(dialogs.shown.empty());

    // Prepared and shown again from the same problems; nothing new drawn.
    EXPECT_EQ(*prepared, 3);
    EXPECT_EQ(form->Sheets().Problems(), problems);
    EXPECT_EQ(form->prvw1->PageCount(), 3);
    EXPECT_EQ(Runs(), 0);
}

TEST_F(ExportTest, TheChosenNameIsProposedNextTimeAndItsFileReplacedWithoutAQuestion) {
    const QString chosen = folder.filePath("sheet.docx");
    {
        QFile existing(chosen);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("an older file");
    }
    Choose(chosen);
    Click(form->btn3);
    Click(form->btn3);
    // The second export proposes the full name chosen the first time.
    EXPECT_EQ(dialogs.proposed, (std::vector<QString>{"小学数学计算题", chosen}));
    EXPECT_EQ(form->dlgSave1.FileName, chosen);
    EXPECT_TRUE(Document(chosen).contains("数的分解"));
    // The older file was replaced in place, and no other file was created next to it.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"sheet.docx"});
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ExportTest, TopStudentModeWithDecompositionExportsTheDecompositionSheet) {
    Click(form->chk1);
    Choose(folder.filePath("top"));
    Click(form->btn3);
    const QString document = Document(folder.filePath("top.docx"));
    EXPECT_TRUE(document.contains("数的分解"));
    // A single table means a single page for the 24 decompositions.
    EXPECT_EQ(document.count("<w:tbl>"), 1);
}

TEST_F(ExportTest, CancellingTheDialogDoesNothing) {
    const QStringList problems = form->Sheets().Problems();
    int* prepared = CountPreparedPages(TWorksheetKind::wkFenjie);
    Runs();
    Click(form->btn3); // the fake dialog cancels
    EXPECT_EQ(dialogs.proposed.size(), 1u);
    EXPECT_EQ(form->dlgSave1.FileName, "小学数学计算题");
    EXPECT_TRUE(form->dcxprt1.FileName.isEmpty());
    EXPECT_TRUE(dialogs.progress.isEmpty());
    // Unlike a cancelled print, a cancelled export does not prepare the pages again.
    EXPECT_EQ(*prepared, 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(form->Sheets().Problems(), problems);
    EXPECT_EQ(Runs(), 0);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(ExportTest, AFailedWriteIsReportedInChineseNamingTheFileAndNothingIsOpened) {
    int* prepared = CountPreparedPages(TWorksheetKind::wkFenjie);
    struct Case {
        // A member pointer selects which button each case clicks on the fixture's form.
        QPushButton* app::TForm1::*button;
        QString chosen, written, says;
    };
    const QString missing = folder.filePath("missing/sheet");
    std::vector<Case> cases = {
        {&app::TForm1::btn3, missing, missing + ".docx", "无法创建文件"},
        {&app::TForm1::btn4, missing, missing + ".pdf", "无法创建文件"},
    };
    // A folder where nobody may make files, not even the superuser.
    if (QFileInfo("/sys").isDir()) {
        // Making a file under /sys is refused for every user, so this case can run only where /sys
        // exists.
        cases.push_back({&app::TForm1::btn3, "/sys/tallowick-sheet", "/sys/tallowick-sheet.docx",
                         "没有权限写入文件"});
        cases.push_back({&app::TForm1::btn4, "/sys/tallowick-sheet", "/sys/tallowick-sheet.pdf",
                         "没有权限写入文件"});
    }
    // Each failed attempt still prepares the fenjie pages once, so the counter must equal the
    // number of attempts made so far.
    int runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        dialogs.shown.clear();
        Choose(c.chosen);
        Click(form.get()->*c.button);
        ++runs;
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].kind, Shown::ReportError);
        const QString& text = dialogs.shown[0].text;
        EXPECT_TRUE(text.startsWith("错误: " + c.says)) << text.toStdString();
        // The message names the full file written, with its extension, inside Chinese quotation
        // marks.
        EXPECT_TRUE(text.contains("“" + c.written + "”")) << text.toStdString();
        EXPECT_TRUE(form->lbl7->text().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(c.written));
        EXPECT_EQ(*prepared, runs); // shown again all the same
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// A cancel in the progress display writes nothing, opens nothing and shows
// no box: the PDF export once showed "错误: cancelled".
TEST_F(ExportTest, ACancelledExportWritesNothingAndSaysNothing) {
    const auto [problems, prepared, chosen] = ShowThreePagesAndChoose();
    // The cancel comes once two steps have been recorded, "start 3" and "page 0". The "end" step
    // is still recorded after that.
    dialogs.cancelProgress = [](const QStringList& steps) { return steps.size() >= 2; };
    for (QPushButton* button : {form->btn3, form->btn4}) {
        dialogs.progress.clear();
        Click(button);
        EXPECT_EQ(dialogs.progress, QStringList({"start 3", "page 0", "end"}));
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown[0].text.toStdString();
        EXPECT_TRUE(form->lbl7->text().isEmpty());
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_EQ(form->Sheets().Problems(), problems);
}

TEST_F(ExportTest, PdfButtonWritesThePagesOnScreenAsTextOpensThemAndShowsThemAgain) {
    const auto [problems, prepared, chosen] = ShowThreePagesAndChoose();

    Click(form->btn4);
    ASSERT_EQ(dialogs.proposed, std::vector<QString>{"小学数学计算题"});
    const QString file = chosen + ".pdf";
    EXPECT_EQ(PdfPages(file), form->prvw1->PageCount());
    EXPECT_EQ(PdfPages(file), 3);
    const QString text = PdfText(file);
    ExpectProblemsInOrder(text, problems);
    EXPECT_TRUE(text.contains("乘法列竖式计算"));
    EXPECT_EQ(dialogs.progress, QStringList({"start 3", "page 0", "page 1", "page 2", "end"}));
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(file)});
    EXPECT_TRUE(dialogs.shown.empty());
    // Exporting prepares the three pages again, and the same problems stay on screen.
    EXPECT_EQ(*prepared, 3);
    EXPECT_EQ(form->Sheets().Problems(), problems);
    EXPECT_EQ(Runs(), 0);

    // The next export proposes the name chosen and replaces the file whole.
    Click(form->btn4);
    // The second PDF export proposes the name chosen the first time, without its extension, and
    // the folder still holds just the one file.
    EXPECT_EQ(dialogs.proposed, (std::vector<QString>{"小学数学计算题", chosen}));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"作业.pdf"});
    EXPECT_EQ(PdfPages(file), 3);
    // The DOCX export keeps its own proposal.
    dialogs.answerSave = [](const app::TSaveDialog&) { return std::optional<QString>(); };
    Click(form->btn3);
    EXPECT_EQ(dialogs.proposed.back(), "小学数学计算题");
}

TEST_F(ExportTest, TheSavedPathShowsUnderTheButtonsAndAFailureToOpenSaysWhereItIs) {
    struct Case {
        QPushButton* app::TForm1::*button;
        const char* extension;
        bool opens;
    };
    const Case cases[] = {{&app::TForm1::btn3, ".docx", true},
                          {&app::TForm1::btn3, ".docx", false},
                          {&app::TForm1::btn4, ".pdf", true},
                          {&app::TForm1::btn4, ".pdf", false}};
    for (const Case& c : cases) {
        // The tooltip and the message must show the path with the platform's own separators.
        const QString path = QDir::toNativeSeparators(folder.filePath("sheet") + c.extension);
        SCOPED_TRACE(path.toStdString() + (c.opens ? " opens" : " does not open"));
        // Each export is tried twice: once where the desktop opens the file and once where it does
        // not. In both cases the saved path must be shown.
        opens = c.opens;
        dialogs.shown.clear();
        form->lbl7->clear();
        Choose(folder.filePath("sheet"));
        Click(form.get()->*c.button);
        EXPECT_TRUE(form->lbl7->isVisible());
        EXPECT_TRUE(form->lbl7->text().startsWith("已保存到："))
            << form->lbl7->text().toStdString();
        EXPECT_TRUE(form->lbl7->text().contains("sheet" + QString(c.extension)));
        EXPECT_EQ(form->lbl7->toolTip(), path);
        if (c.opens) {
            EXPECT_TRUE(dialogs.shown.empty());
        } else {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].kind, Shown::Message);
            EXPECT_TRUE(dialogs.shown[0].text.contains(path))
                << dialogs.shown[0].text.toStdString();
        }
    }
    // The status line lies below the buttons, clear of every control.
    for (QWidget* control : form->pnl1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control != form->lbl7) {
            EXPECT_FALSE(control->geometry().intersects(form->lbl7->geometry()))
                << control->objectName().toStdString();
        }
    }
    EXPECT_GT(form->lbl7->y(), form->btn4->geometry().bottom());
}

TEST_F(ExportTest, AfterAFailedRunPrintAndBothExportsTakeTheWorksheetOnScreen) {
    const QStringList problems = form->Sheets().Problems(); // the 24 decompositions at start
    // A start of 10 and an end of 9 fail the range check, so selecting type 8 shows one message
    // and keeps the fenjie sheet on screen.
    form->edt2->setText("10");
    form->edt3->setText("9");
    SelectType(8);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "开始数字不能大于或等于结束数字！");
    dialogs.shown.clear();
    ASSERT_EQ(form->ShownWorksheet(), TWorksheetKind::wkFenjie);

    const QString printed = folder.filePath("printed.pdf");
    dialogs.answerPrint = [&printed](QPrinter& printer, int) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    Click(form->btn2);
    Choose(folder.filePath("exported"));
    Click(form->btn3);
    Click(form->btn4);
    EXPECT_TRUE(dialogs.shown.empty());

    // Each holds the pages of the preview: as many, with their title and
    // their problems in order.
    const int pages = form->prvw1->PageCount();
    // The printed file and the exported PDF must both show the decomposition sheet and no
    // multiplication sheet.
    for (const QString& pdf : {printed, folder.filePath("exported.pdf")}) {
        SCOPED_TRACE(pdf.toStdString());
        EXPECT_EQ(PdfPages(pdf), pages);
        const QString text = PdfText(pdf);
        EXPECT_TRUE(text.contains("数的分解"));
        EXPECT_FALSE(text.contains("乘法"));
        ExpectProblemsInOrder(text, problems);
    }
    const QString document = Document(folder.filePath("exported.docx"));
    EXPECT_TRUE(document.contains("数的分解"));
    // The DOCX export writes one table per preview page. Bare numbers have no leading blanks, so
    // they are written in plain text runs.
    EXPECT_EQ(document.count("<w:tbl>"), pages);
    qsizetype at = 0;
    for (const QString& problem : problems) {
        const qsizetype found = document.indexOf("<w:t>" + problem + "</w:t>", at);
        ASSERT_GE(found, 0) << problem.toStdString();
        at = found + 1;
    }
    // And the preview still shows that worksheet with those problems.
    EXPECT_EQ(form->prvw1->Pages(), &form->Sheets().fenjie.PreparedPages());
    EXPECT_EQ(form->Sheets().Problems(), problems);
}

TEST_F(ExportTest, ReturnPressesTheFocusedButton) {
    QApplication::setActiveWindow(form.get());
    Choose(folder.filePath("sheet"));
    // A different counter is read for each button. The generate button is counted by the spy,
    // printing by the number of print dialogs, and both exports by the number of names proposed.
    const QSignalSpy& generated = *runs;
    struct Case {
        QPushButton* button;
        std::function<qsizetype()> count;
    };
    const Case cases[] = {
        {form->btn1, [&] { return generated.count(); }},
        {form->btn2, [&] { return qsizetype(dialogs.printDialogs); }},
        {form->btn3, [&] { return qsizetype(dialogs.proposed.size()); }},
        {form->btn4, [&] { return qsizetype(dialogs.proposed.size()); }},
    };
    // Both Return and Enter must press the focused button exactly once.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.button->objectName().toStdString());
            c.button->setFocus();
            ASSERT_TRUE(c.button->hasFocus());
            const qsizetype before = c.count();
            QTest::keyClick(c.button, key);
            EXPECT_EQ(c.count(), before + 1);
        }
    }
    // Return with a modifier is not a press.
    form->btn1->setFocus();
    const qsizetype before = generated.count();
    // Ctrl+Return leaves the spy's count unchanged.
    QTest::keyClick(form->btn1, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(generated.count(), before);
}

} // namespace
