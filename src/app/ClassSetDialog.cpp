/*
 * Builds and runs the class-set dialog, which reads a list of pupil names and writes one file
 * holding a generated sheet for each pupil. On save, the list is parsed and a file name is asked
 * for. A request is then built from the window's Settings, the answer option, the names, a fresh
 * seed and, when recording, one random code per pupil. PlanClass draws every pupil's problems
 * under a cancellable progress and collects the sheets to record. WriteClass writes PDF or Word.
 * Only after both succeed are the sheets given their codes and handed to Records, and the dialog
 * closes with Saved.
 */
#include "app/ClassSetDialog.h"

#include "app/Application.h"
#include "app/DialogParts.h"
#include "app/WindowRecords.h"
#include "app/shuxue.h"
#include "export/Outputs.h"
#include "worksheets/ClassList.h"
#include "worksheets/ClassSet.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace app {

namespace {

// Draws every pupil's problems once, the progress counting the pupils;
// false when the user cancelled or the plan was refused (`refusal` then
// says why). Each pupil's sheet to record goes to `sheets` when it is given.
bool PlanClass(QWidget* parent, worksheets::TClassSetPages& pages, int pupils, QString& refusal,
               const QString& className, std::vector<records::TNewSheet>* sheets) {
    // One progress per phase: planning and writing each open their own.
    const std::unique_ptr<report::TProgress> progress = ApplicationDialogs().ExportProgress(parent);
    // Kept in a named constant so the returned object lives until the function returns.
    const auto finish = report::OpenProgress(*progress, pupils);
    const worksheets::TGenerateResult plan =
        pages.Plan([&](const worksheets::TPupilProblems& pupil) {
            // Sheets are collected only when recording is asked for; the class name comes from the
            // caller.
            if (sheets)
                sheets->push_back(
                    TWindowRecords::SheetOf(*pupil.Set, {0, pupil.Name.trimmed(), className}));
            progress->Tick();
            // Returning false stops the plan, which then fails with fcStopped.
            return !progress->Cancelled();
        });
    // A cancel leaves `refusal` empty, so the caller's ShowProblem hides the line instead of
    // showing a message.
    if (!plan && plan.Error().Code != base::TFailureCode::fcStopped)
        refusal = QString::fromStdString(plan.Error().Message);
    return plan.Ok();
}

// Writes the pages; true when the file was written whole. A failure is
// shown in its box; a cancel writes nothing.
bool WriteClass(QWidget* parent, worksheets::TClassSetPages& pages, const QString& fileName,
                bool pdf) {
    const std::unique_ptr<report::TProgress> progress = ApplicationDialogs().ExportProgress(parent);
    docx::TOutputTargets targets;
    targets.Document.Name = pages.Title();
    (pdf ? targets.Pdf : targets.Docx) = fileName;
    const base::TExpected<void> written = docx::WriteOutputs(pages, targets, progress.get());
    // Write failures go to a box through ShowFailure, unlike plan refusals, which go to the line
    // under the list.
    if (!written)
        ShowFailure(parent, written.Error());
    return written.Ok();
}

} // namespace

TClassSetDialog::TClassSetDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgClassSet"));
    setWindowTitle(QStringLiteral("全班出题"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("学生名单（每行一个姓名，最多200人）："), this));
    edtNames = Named(new QPlainTextEdit(this), "edtNames");
    layout->addWidget(edtNames);
    lblProblem = ProblemLine(this, QStringLiteral("lblProblem"));
    layout->addWidget(lblProblem);

    auto* row = new QHBoxLayout;
    btnLoad = Named(new QPushButton(QStringLiteral("读取名单…"), this), "btnLoad");
    rbPdf = Named(new QRadioButton(QStringLiteral("PDF"), this), "rbPdf");
    rbDocx = Named(new QRadioButton(QStringLiteral("Word（docx）"), this), "rbDocx");
    // PDF is the default format.
    rbPdf->setChecked(true);
    row->addWidget(btnLoad);
    row->addStretch();
    row->addWidget(rbPdf);
    row->addWidget(rbDocx);
    layout->addLayout(row);

    chkAnswers =
        Named(new QCheckBox(QStringLiteral("附答案（全班的答案在最后）"), this), "chkAnswers");
    layout->addWidget(chkAnswers);
    chkRecord = Named(new QCheckBox(QStringLiteral("记入学生档案（班级为名单文件的名字）"), this),
                      "chkRecord");
    // Recording starts checked but takes effect only when Records is set.
    chkRecord->setChecked(true);
    layout->addWidget(chkRecord);
    btnSave = Named(new QPushButton(QStringLiteral("保存…"), this), "btnSave");
    layout->addWidget(btnSave, 0, Qt::AlignRight);

    // Starting file name and title of the save dialog; after a save, FileName holds the path
    // chosen last.
    dlgSave.FileName = QStringLiteral("全班练习");
    dlgSave.Title = QStringLiteral("保存全班练习");
    resize(360, 420);

    // Any edit of the names clears a shown refusal.
    connect(edtNames, &QPlainTextEdit::textChanged, this, [this] { ShowProblem(QString()); });
    connect(btnLoad, &QPushButton::clicked, this, &TClassSetDialog::btnLoadClick);
    connect(btnSave, &QPushButton::clicked, this, &TClassSetDialog::btnSaveClick);
}

void TClassSetDialog::ShowProblem(const QString& message) {
    lblProblem->setText(message);
    // The line is hidden when empty, so it takes no space in the layout.
    lblProblem->setVisible(!message.isEmpty());
}

void TClassSetDialog::RecordClass(const std::vector<records::TNewSheet>& sheets) {
    const base::TExpected<std::vector<QString>> recorded = Records->Record(sheets);
    // The file stays written; a failed record is only reported.
    if (!recorded)
        ApplicationDialogs().ShowMessage(this, NotRecordedText(recorded.Error()));
}

void TClassSetDialog::SetAnswersAllowed(bool allowed, bool checked) {
    chkAnswers->setEnabled(allowed);
    // Disabling also unchecks, so a disabled box never asks for answers.
    chkAnswers->setChecked(allowed && checked);
}

void TClassSetDialog::btnLoadClick() {
    RunHandler([this] {
        // ChooseListFile, when set, replaces the system dialog.
        const QString fileName =
            ChooseListFile
                ? ChooseListFile(this)
                : QFileDialog::getOpenFileName(
                      this, QStringLiteral("读取名单"), ListFile,
                      FileNameFilters(TFileKind::fkClassList).join(QStringLiteral(";;")));
        if (fileName.isEmpty())
            return;
        // A refused file is shown in the line, and the text box and ListFile stay unchanged.
        const worksheets::TClassList list = worksheets::ReadClassListFile(fileName);
        if (!list.Ok()) {
            ShowProblem(list.Error);
            return;
        }
        // ListFile changes only on a successful read, so the next open dialog and the class name
        // follow the last good list.
        ListFile = fileName;
        edtNames->setPlainText(list.Names.join(QLatin1Char('\n')));
    });
}

void TClassSetDialog::btnSaveClick() {
    RunHandler([this] {
        // The box text is parsed as UTF-8 bytes by the same reader that reads list files.
        const worksheets::TClassList list =
            worksheets::ReadClassList(edtNames->toPlainText().toUtf8());
        if (!list.Ok()) {
            ShowProblem(list.Error);
            return;
        }
        const bool pdf = rbPdf->isChecked();
        // The filter follows the chosen format each time the dialog is opened.
        dlgSave.Filter = FileFilter(pdf ? TFileKind::fkPdf : TFileKind::fkDocx);
        if (!dlgSave.Execute(this))
            return;
        // The chosen name goes through TForm1's name functions for the format before use.
        const QString fileName =
            pdf ? TForm1::PdfFileName(dlgSave.FileName) : TForm1::DocxFileName(dlgSave.FileName);

        worksheets::TClassSetRequest request;
        // With no Settings, a default request is used.
        request.Generate = Settings ? Settings() : worksheets::TGenerateRequest();
        // The enabled check matches SetAnswersAllowed; a disabled box asks for no answers.
        request.Generate.Answers = chkAnswers->isEnabled() && chkAnswers->isChecked();
        request.Names = list.Names;
        request.Seed = worksheets::FreshClassSeed();
        // One code per name, drawn only when recording.
        const bool record = Records && chkRecord->isChecked();
        for (qsizetype k = 0; record && k < list.Names.size(); ++k)
            request.Codes << records::RandomSheetCode();
        // Copied before the request is moved into the pages, because a moved-from request's Codes
        // can no longer be relied on.
        const QStringList codes = request.Codes;
        // The system's decimal separator is used in the generated numbers.
        request.DecimalSeparator = QLocale::system().decimalPoint();
        worksheets::TClassSetPages pages(std::move(request));
        QString refusal;
        std::vector<records::TNewSheet> sheets;
        // The class name is the list file's complete base name: for example, "/lists/class3.csv"
        // gives "class3". A pasted list with no file gives an empty name.
        const bool planned =
            PlanClass(this, pages, static_cast<int>(list.Names.size()), refusal,
                      ListFile.isEmpty() ? QString() : QFileInfo(ListFile).completeBaseName(),
                      record ? &sheets : nullptr);
        // Called even when `refusal` is empty, so a refusal from an earlier save is cleared.
        ShowProblem(refusal);
        if (!planned)
            return;
        // A failed write has already been shown, and the dialog stays open.
        if (!WriteClass(this, pages, fileName, pdf))
            return;
        // Sheets and codes are paired by position; sheets is empty unless recording.
        for (std::size_t k = 0; k < sheets.size(); ++k)
            sheets[k].Code = codes[static_cast<qsizetype>(k)];
        if (record)
            RecordClass(sheets);
        // The dialog closes before Saved is emitted, so listeners see it already accepted.
        accept();
        emit Saved(fileName);
    });
}

} // namespace app
