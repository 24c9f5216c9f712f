#include "app/shuxue.h"

#include "app/Application.h"
#include "app/ClassSetDialog.h"
#include "app/ConditionsDialog.h"
#include "app/PageSetupDialog.h"
#include "app/Preview.h"
#include "app/Printing.h"
#include "app/RadioGroup.h"
#include "app/UpDown.h"
#include "app/WindowRecords.h"
#include "export/Outputs.h"
#include "problems/Answers.h"
#include "problems/ProblemKinds.h"
#include "report/ScopeGuard.h"
#include "worksheets/GenerateJob.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTimer>
#include <cmath>
#include <utility>

// Resources of a static library are registered by name, outside any namespace.
static void InitResources() {
    Q_INIT_RESOURCE(app);
}

namespace app {

namespace {

// Room between a caption and its button's edges, and between a decimals
// list and the words beside it.
constexpr int CaptionPadding = 5;
constexpr int ListGap = 3;

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), FSheets(std::make_unique<worksheets::TWorksheets>()),
      FRecords(std::make_unique<TWindowRecords>(this)), FRandom(SteadyClock()) {
    InitResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tallowick v2.0"));
    setWindowIcon(QIcon(QStringLiteral(":/tallowick/tallowick.png")));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    resize(NormalSize());
    CreateControls();
    ConnectHandlers();
    FControlsMade = true;
    FitCaptions();

    dlgSave1.FileName = QStringLiteral("小学数学计算题");
    dlgSave1.Filter = FileFilter(TFileKind::fkDocx);
    dlgSave1.Title = QStringLiteral("导出 Word 文档");
    dlgSave1.OverwritePrompt = false;
    dlgSave2.FileName = QStringLiteral("小学数学计算题");
    dlgSave2.Filter = FileFilter(TFileKind::fkPdf);
    dlgSave2.Title = QStringLiteral("导出 PDF 文件");
    dlgSave2.OverwritePrompt = false;
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    dcxprt1.OpenUrl = [this](const QUrl& url) { return OpenUrl && OpenUrl(url); };
    dcxprt1.UseFileCache = true;
    dcxprt1.ShowProgress = true;
    dcxprt1.OverwritePrompt = false;
    dcxprt1.DataOnly = false;
    dcxprt1.OpenAfterExport = true;
    dcxprt1.PictureType = docx::TPictureType::gpPNG;
    LoadSettings();
}

TForm1::~TForm1() {
    // The controls go after this body: the focus leaving an edit as they go
    // must not reach the handlers of a window that is no more.
    for (QObject* child : findChildren<QObject*>()) {
        child->blockSignals(true);
    }
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!FShown) {
        FShown = true;
        FitCaptions(); // the controls are laid out now
        FormShow();
    }
}

void TForm1::FormShow() {
    btn1->click();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The settings panel keeps the left edge, full height; when the window
    // is lower than its controls reach, it scrolls, its scroll bar beside
    // it. The preview takes the rest.
    const int reach = NormalSize().height();
    const bool scrolls = height() < reach;
    const int bar = scrolls ? sbx1->verticalScrollBar()->sizeHint().width() : 0;
    sbx1->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    sbx1->setGeometry(0, 0, SettingsWidth + bar, height());
    pnl1->resize(SettingsWidth, std::max(height(), reach));
    prvw1->setGeometry(SettingsWidth + bar, 0, std::max(0, width() - SettingsWidth - bar),
                       height());
}

// Settings rules: every change that affects the problems performs a click on
// the generate button; the rules only enable and disable, never change values.

void TForm1::rg1Click() {
    ApplyTypeRules();
    btn1->click();
}

void TForm1::ApplyTypeRules() {
    const auto type = static_cast<ProblemType>(rg1->ItemIndex());
    const bool decimals = KindOf(type).Decimals;
    rg2->setEnabled(decimals);
    cbb1->setEnabled(decimals);
    cbb2->setEnabled(decimals);
    chk2->setEnabled(HasAnswer(type));
    dlgPageSetup->UpdateApplicable(type, chk1->isChecked());
    UpdateConditions();
}

void TForm1::rg2Click() {
    UpdateConditions();
    btn1->click();
}

void TForm1::UpdateConditions() {
    const auto type = static_cast<ProblemType>(rg1->ItemIndex());
    dlgConditions->UpdateApplicable(type, KindOf(type).Decimals && rg2->ItemIndex() != 0);
}

void TForm1::btnClassClick() {
    dlgClass->SetAnswersAllowed(chk2->isEnabled(), chk2->isChecked());
    dlgClass->open();
}

void TForm1::btnConditionsClick() {
    dlgConditions->show();
    dlgConditions->raise();
    dlgConditions->activateWindow();
}

void TForm1::cbb1Change() {
    if (rg2->ItemIndex() == 1) {
        btn1->click();
    }
}

void TForm1::cbb2Change() {
    if (rg2->ItemIndex() == 2) {
        btn1->click();
    }
}

void TForm1::chk1Click() {
    ApplyTypeRules();
    btn1->click();
}

void TForm1::chk2Click() {
    btn1->click();
}

void TForm1::edt1Change() {
    // An emptied box is a count being retyped: nothing to run yet. A typed
    // digit waits for the next one; the arrows and the wheel draw at once.
    if (edt1->text().isEmpty()) {
        FCountTimer->stop();
    } else if (edt1->isModified()) {
        FCountTimer->start();
    } else {
        btn1->click();
    }
}

void TForm1::edt1Exit() {
    if (FCountTimer->isActive()) {
        btn1->click();
    }
}

void TForm1::RangeExit() {
    if (edt2->text() != FRunStart || edt3->text() != FRunEnd) {
        btn1->click();
    }
}

void TForm1::btnPageSetupClick() {
    dlgPageSetup->show();
    dlgPageSetup->raise();
    dlgPageSetup->activateWindow();
}

void TForm1::dlgPageSetupChange() {
    PupilChange(); // binds the set on screen with the options, as a pupil's change does
}

void TForm1::dlgConditionsChange() {
    FFromConditions = true;
    btn1->click();
}

// The donation panel.

QPoint TForm1::DonationPanelPlace(QSize outer, int panelHeight) {
    return {SettingsWidth + static_cast<int>(std::trunc((outer.width() - 710) / 2.0)),
            static_cast<int>(std::trunc((outer.height() - panelHeight) / 2.0))};
}

void TForm1::lbl4Click() {
    pnl2->move(DonationPanelPlace(frameGeometry().size(), pnl2->height()));
    pnl2->setVisible(!pnl2->isVisible());
    if (pnl2->isVisible()) {
        pnl2->raise();
    }
}

void TForm1::pnl2Click() {
    pnl2->hide();
}

void TForm1::img1Click() {
    pnl2->hide();
}

// Clicks on the label, the donation panel and its picture: the press and the
// release both on the same control. Clicks on lbl5 end there and do nothing.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (auto* button = qobject_cast<QPushButton*>(watched)) {
        if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                button->click();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick) {
        return QWidget::eventFilter(watched, event);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == lbl5 || mouse->button() != Qt::LeftButton) {
        return true;
    }
    if (type != QEvent::MouseButtonRelease) {
        FPressed = watched;
        return true;
    }
    const bool click = FPressed == watched &&
                       static_cast<QWidget*>(watched)->rect().contains(mouse->position().toPoint());
    FPressed = nullptr;
    if (click) {
        if (watched == lbl4) {
            lbl4Click();
        } else if (watched == pnl2) {
            pnl2Click();
        } else if (watched == img1) {
            img1Click();
        }
    }
    return true;
}

// The settings of the panel and the conditions dialog as one request.
worksheets::TGenerateRequest TForm1::CurrentRequest() const {
    worksheets::TGenerateRequest request;
    request.StartText = edt2->text().toStdString();
    request.EndText = edt3->text().toStdString();
    request.CountText = edt1->text().toStdString();
    request.Type = static_cast<ProblemType>(rg1->ItemIndex());
    request.TopStudent = chk1->isChecked();
    // No answer pages for no problems.
    request.Answers = chk2->isChecked() && edt1->text().toLongLong() != 0;
    request.Decimals = static_cast<DecimalMode>(rg2->ItemIndex());
    request.FixedPlaces = cbb1->currentIndex() + 1;
    request.MaxPlaces = cbb2->currentIndex() + 1;
    request.Conditions = dlgConditions->Conditions();
    return request;
}

// The generate command: draws a problem set from the settings (checking the
// texts), then binds it to the worksheets; a draw that fails changes nothing.
// A run the conditions dialog asked for says what failed inside the dialog.
void TForm1::btn1Click() {
    FCountTimer->stop();
    FRunStart = edt2->text();
    FRunEnd = edt3->text();
    const bool fromConditions = std::exchange(FFromConditions, false);
    RunHandler([this, fromConditions] {
        worksheets::TGenerateRequest request = CurrentRequest();
        request.Included = ReviewItems(request);
        TDrawResult drawn =
            worksheets::DrawRequestedSet(request, FRandom, QLocale::system().decimalPoint());
        if (fromConditions) {
            dlgConditions->ShowProblem(drawn ? QString()
                                             : QString::fromStdString(drawn.Error().Message));
        }
        if (!drawn) {
            if (!fromConditions) {
                ShowFailure(this, drawn.Error());
            }
            return;
        }
        FCodes.clear();
        FRecordedFor.clear();
        FReviewShown = false;
        ShowWorksheet(worksheets::BindProblemSet(*FSheets, *drawn,
                                                 worksheets::TAnswerPlacement::apAfterWorksheet,
                                                 ShownOptions())
                          .Worksheet);
        ShowDrawNote(*drawn);
        FShownSet = std::move(*drawn);
    });
}

void TForm1::ShowDrawNote(const TProblemSet& set) {
    const auto count = static_cast<std::int64_t>(set.Problems.size());
    if (set.DistinctCount >= 0 && set.DistinctCount < count) {
        lbl7->setText(
            QStringLiteral("符合条件的题目只有 %1 种，题目会重复").arg(set.DistinctCount));
        lbl7->setToolTip(QString());
        FStatusIsNote = true;
    } else if (FStatusIsNote) {
        lbl7->clear();
        FStatusIsNote = false;
    }
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (FControlsMade &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)) {
        FitCaptions();
    }
}

void TForm1::FitCaptions() {
    // Buttons keep their place and size: a caption too wide for its button
    // takes a smaller font.
    for (QPushButton* button :
         {btn1, btn2, btn3, btn4, btnConditions, btnClass, btnDefaults, btnMark}) {
        button->setFont(QFont()); // back to the window's font
        QFont fitted = button->font();
        const int room = button->width() - 2 * CaptionPadding;
        while (QFontMetrics(fitted).horizontalAdvance(button->text()) > room) {
            const int size = fitted.pixelSize() > 0
                                 ? fitted.pixelSize()
                                 : static_cast<int>(std::lround(fitted.pointSizeF() * 96 / 72));
            if (size <= 8) {
                break;
            }
            fitted.setPixelSize(size - 1);
        }
        if (fitted != button->font()) {
            button->setFont(fitted);
        }
    }

    // The decimals sentences: each list lies over the blanks of its item,
    // whose width depends on the font. The item's letters are spaced so that
    // its words start just right of the list; a font so large that even the
    // word before the list reaches it is made smaller first.
    for (auto [item, list] : {std::pair{1, cbb1}, std::pair{2, cbb2}}) {
        QRadioButton* button = rg2->Button(item);
        button->setFont(QFont());
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        const int textLeft = rg2->mapTo(pnl1, button->geometry().topLeft()).x() + contents.left();
        const QString& text = button->text();
        const QString before = text.left(text.indexOf(QLatin1Char(' ')));
        const QString upToWords = text.left(text.lastIndexOf(QLatin1Char(' ')) + 1);
        QFont spaced = button->font();
        while (!before.isEmpty() &&
               textLeft + QFontMetricsF(spaced).horizontalAdvance(before) >
                   list->geometry().left() &&
               spaced.pixelSize() > 8) {
            spaced.setPixelSize(spaced.pixelSize() - 1);
        }
        const double natural = QFontMetricsF(spaced).horizontalAdvance(upToWords);
        const double wanted = list->geometry().right() + 1 + ListGap - textLeft;
        spaced.setLetterSpacing(QFont::AbsoluteSpacing,
                                (wanted - natural) / static_cast<double>(upToWords.size()));
        button->setFont(spaced);
    }
}

worksheets::TWorksheetKind TForm1::SelectedWorksheet() const {
    return worksheets::ChooseWorksheet(static_cast<ProblemType>(rg1->ItemIndex()),
                                       chk1->isChecked())
        .Kind;
}

void TForm1::ShowWorksheet(worksheets::TWorksheetKind kind) {
    if (FShownSheet && *FShownSheet != kind) {
        // The pages of the worksheet shown before are not needed any more.
        FSheets->Worksheet(*FShownSheet).ClearPreparedPages();
    }
    FShownSheet = kind;
    report::TReport& sheet = FSheets->Worksheet(kind);
    try {
        sheet.PrepareReport();
    } catch (...) {
        prvw1->ShowPages(&sheet.PreparedPages()); // none are left after a failure
        throw;
    }
    prvw1->ShowPages(&sheet.PreparedPages());
}

worksheets::TWorksheetKind TForm1::WorksheetOnScreen() const {
    return FShownSheet ? *FShownSheet : SelectedWorksheet();
}

report::TReport& TForm1::PreparedWorksheet(worksheets::TWorksheetKind kind) {
    report::TReport& sheet = FSheets->Worksheet(kind);
    if (sheet.PreparedPages().IsEmpty()) {
        sheet.PrepareReport(); // no run has shown it yet
    }
    return sheet;
}

// The print command: prints the pages on screen, then prepares and shows
// the same worksheet again, whatever the printing gave.
void TForm1::btn2Click() {
    RunHandler([this] {
        const worksheets::TWorksheetKind kind = WorksheetOnScreen();
        report::TReport& sheet = PreparedWorksheet(kind);
        bool printed = false;
        ShowWorksheetAfter(kind, [&] { printed = PrintWorksheet(sheet); });
        if (printed) {
            RecordShownSheet(true);
        }
    });
}

void TForm1::ShowWorksheetAfter(worksheets::TWorksheetKind kind,
                                const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        ShowWorksheet(kind);
        throw;
    }
    ShowWorksheet(kind);
}

bool TForm1::PrintWorksheet(report::TReport& sheet) {
    TDialogs& dialogs = ApplicationDialogs();
    if (!dialogs.HasPrinter()) {
        ShowFailure(
            this, base::Failure(base::TFailureCode::fcPrinter, "系统中没有安装打印机，无法打印。"));
        return false;
    }
    const report::TPreparedPages& pages = sheet.PreparedPages();
    const auto first = pages.Page(0);
    if (!first) {
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(sheet.Name);
    SetPaper(printer, QSizeF(first->PaperWidth, first->PaperHeight));
    if (!dialogs.ExecPrintDialog(this, printer, pages.Count())) {
        return false;
    }
    const int current = prvw1->Pages() == &pages ? prvw1->CurrentPage() : 0;
    report::TPagePick printed(pages, PrintOrder(printer, pages.Count(), current));
    docx::TOutputTargets targets;
    targets.Device = &printer;
    const base::TExpected<void> written = docx::WriteOutputs(printed, targets);
    if (!written) {
        ShowFailure(this, written.Error());
    }
    return written.Ok();
}

// The export command: asks for a file name, writes the pages on screen as
// a Word document (opened when written), then prepares and shows the
// worksheet again. Cancelling the dialog does nothing.
void TForm1::btn3Click() {
    RunHandler([this] {
        if (!dlgSave1.Execute(this)) {
            return;
        }
        docx::TOutputTargets targets;
        targets.Docx = DocxFileName(dlgSave1.FileName);
        targets.DocxFilter = &dcxprt1;
        if (WriteShownPages(targets)) {
            ReportSaved(targets.Docx, !dcxprt1.OpenFailed());
            RecordShownSheet(false);
        }
    });
}

// The PDF export: asks for a file name, writes the pages on screen as one
// PDF with real text (to a temporary file renamed into place when whole),
// opens it, then prepares and shows the worksheet again. Errors are shown
// in the same box as those of the DOCX export.
void TForm1::btn4Click() {
    RunHandler([this] {
        if (!dlgSave2.Execute(this)) {
            return;
        }
        docx::TOutputTargets targets;
        targets.Pdf = PdfFileName(dlgSave2.FileName);
        if (WriteShownPages(targets)) {
            ReportSaved(targets.Pdf, OpenUrl && OpenUrl(QUrl::fromLocalFile(targets.Pdf)));
            RecordShownSheet(false);
        }
    });
}

bool TForm1::WriteShownPages(docx::TOutputTargets& targets) {
    const worksheets::TWorksheetKind kind = WorksheetOnScreen();
    report::TReport& sheet = PreparedWorksheet(kind);
    const std::unique_ptr<report::TProgress> progress = ApplicationDialogs().ExportProgress(this);
    lbl7->clear();
    targets.Document = report::ExportInfoOf(sheet);
    base::TExpected<void> written;
    ShowWorksheetAfter(kind, [&] {
        report::TPreparedPagesSequence pages(sheet.PreparedPages());
        written = docx::WriteOutputs(pages, targets, progress.get());
    });
    if (!written) {
        ShowFailure(this, written.Error());
    }
    return written.Ok();
}

void TForm1::ReportSaved(const QString& fileName, bool opened) {
    const QString path = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    lbl7->setText(QStringLiteral("已保存到：\n") +
                  lbl7->fontMetrics().elidedText(path, Qt::ElideMiddle, lbl7->width()));
    lbl7->setToolTip(path);
    FStatusIsNote = false;
    if (!opened) {
        ApplicationDialogs().ShowMessage(
            this, QStringLiteral("文件已保存到：\n%1\n\n但无法用系统中的程序打开它。").arg(path));
    }
}

namespace {

// The chosen name itself when it ends in exactly `extension` (letter case
// counts), else the name with the extension appended.
QString WithExtension(const QString& chosen, QLatin1String extension) {
    return chosen.endsWith(extension, Qt::CaseSensitive) ? chosen : chosen + extension;
}

} // namespace

QString TForm1::DocxFileName(const QString& chosen) {
    return WithExtension(chosen, QLatin1String(".docx"));
}

QString TForm1::PdfFileName(const QString& chosen) {
    return WithExtension(chosen, QLatin1String(".pdf"));
}

} // namespace app
