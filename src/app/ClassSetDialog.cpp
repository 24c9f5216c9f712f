#include "app/ClassSetDialog.h"

#include "app/Application.h"
#include "app/ExportProgressDialog.h"
#include "app/shuxue.h"
#include "export/ExportDOCX.h"
#include "report/ErrorBox.h"
#include "report/PageOutput.h"
#include "worksheets/ClassList.h"
#include "worksheets/ClassSet.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace app {

namespace {

template <class T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Draws every pupil's problems once, the progress counting the pupils;
// false when a refusal was shown or the user cancelled.
bool PlanClass(QWidget* parent, worksheets::TClassSetPages& pages, int pupils) {
    const std::unique_ptr<report::TExportProgress> progress =
        ApplicationDialogs().ExportProgress(parent);
    progress->ExportStarted(pupils);
    const worksheets::TClassSetPlan plan = pages.Plan([&](const worksheets::TPupilProblems& pupil) {
        progress->PageExported(pupil.Index, pupils);
        return !progress->Cancelled();
    });
    progress->ExportFinished();
    if (!plan.Result.Ok())
        ApplicationDialogs().ShowMessage(parent, plan.Result.Message);
    return plan.Ok();
}

// Writes the pages; true when the file was written whole. A failure is
// shown in the report engine's error box; a cancel writes nothing.
bool WriteClass(QWidget* parent, worksheets::TClassSetPages& pages, const QString& fileName,
                bool pdf) {
    const std::unique_ptr<report::TExportProgress> progress =
        ApplicationDialogs().ExportProgress(parent);
    if (pdf) {
        TPageTicks ticks(*progress);
        const report::TOutputResult result =
            report::WritePdf(pages, fileName, pages.Title(), &ticks);
        if (!result.Ok() && result.Error != report::TOutputError::oeCancelled)
            ApplicationDialogs().ShowReportError(parent, report::ErrorBoxCaption(), result.Message);
        return result.Ok();
    }
    docx::TDOCXExport filter;
    filter.ShowDialog = false;
    filter.FileName = fileName;
    filter.Progress = progress.get();
    report::TExportReportInfo info;
    info.Name = pages.Title();
    info.EngineOptions.SilentMode = report::TSilentMode::simReThrow;
    try {
        filter.Export(pages, info);
    } catch (const report::ReportError& error) {
        ApplicationDialogs().ShowReportError(parent, report::ErrorBoxCaption(),
                                             QString::fromUtf8(error.what()));
        return false;
    }
    return filter.OutputComplete();
}

} // namespace

TClassSetDialog::TClassSetDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgClassSet"));
    setWindowTitle(QStringLiteral("全班出题"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("学生名单（每行一个姓名，最多200人）："), this));
    edtNames = Named(new QPlainTextEdit(this), "edtNames");
    layout->addWidget(edtNames);

    auto* row = new QHBoxLayout;
    btnLoad = Named(new QPushButton(QStringLiteral("读取名单…"), this), "btnLoad");
    rbPdf = Named(new QRadioButton(QStringLiteral("PDF"), this), "rbPdf");
    rbDocx = Named(new QRadioButton(QStringLiteral("Word（docx）"), this), "rbDocx");
    rbPdf->setChecked(true);
    row->addWidget(btnLoad);
    row->addStretch();
    row->addWidget(rbPdf);
    row->addWidget(rbDocx);
    layout->addLayout(row);

    chkAnswers =
        Named(new QCheckBox(QStringLiteral("附答案（全班的答案在最后）"), this), "chkAnswers");
    layout->addWidget(chkAnswers);
    btnSave = Named(new QPushButton(QStringLiteral("保存…"), this), "btnSave");
    layout->addWidget(btnSave, 0, Qt::AlignRight);

    dlgSave.FileName = QStringLiteral("全班练习");
    resize(360, 420);

    connect(btnLoad, &QPushButton::clicked, this, &TClassSetDialog::btnLoadClick);
    connect(btnSave, &QPushButton::clicked, this, &TClassSetDialog::btnSaveClick);
}

void TClassSetDialog::SetAnswersAllowed(bool allowed, bool checked) {
    chkAnswers->setEnabled(allowed);
    chkAnswers->setChecked(allowed && checked);
}

void TClassSetDialog::btnLoadClick() {
    RunHandler([this] {
        const QString fileName =
            ChooseListFile
                ? ChooseListFile(this)
                : QFileDialog::getOpenFileName(this, QStringLiteral("读取名单"), QString(),
                                               QStringLiteral("文本文件 (*.txt);;所有文件 (*)"));
        if (fileName.isEmpty())
            return;
        const worksheets::TClassList list = worksheets::ReadClassListFile(fileName);
        if (!list.Ok()) {
            ApplicationDialogs().ShowMessage(this, list.Error);
            return;
        }
        edtNames->setPlainText(list.Names.join(QLatin1Char('\n')));
    });
}

void TClassSetDialog::btnSaveClick() {
    RunHandler([this] {
        const worksheets::TClassList list =
            worksheets::ReadClassList(edtNames->toPlainText().toUtf8());
        if (!list.Ok()) {
            ApplicationDialogs().ShowMessage(this, list.Error);
            return;
        }
        const bool pdf = rbPdf->isChecked();
        dlgSave.Filter =
            pdf ? QStringLiteral("PDF 文件|*.pdf") : QStringLiteral("Word 文档|*.docx");
        if (!dlgSave.Execute(this))
            return;
        const QString fileName =
            pdf ? TForm1::PdfFileName(dlgSave.FileName) : TForm1::DocxFileName(dlgSave.FileName);

        worksheets::TClassSetRequest request;
        request.Generate = Settings ? Settings() : worksheets::TGenerateRequest();
        request.Generate.Answers = chkAnswers->isEnabled() && chkAnswers->isChecked();
        request.Names = list.Names;
        request.Seed = worksheets::FreshClassSeed();
        request.DecimalSeparator = QLocale::system().decimalPoint();
        worksheets::TClassSetPages pages(std::move(request));
        if (!PlanClass(this, pages, static_cast<int>(list.Names.size())))
            return;
        if (!WriteClass(this, pages, fileName, pdf))
            return;
        accept();
        emit Saved(fileName);
    });
}

} // namespace app
