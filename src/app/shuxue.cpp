#include "app/shuxue.h"

#include "app/Application.h"
#include "app/Preview.h"
#include "app/Printing.h"
#include "app/RadioGroup.h"
#include "app/UpDown.h"
#include "problems/Answers.h"
#include "report/PagePainter.h"
#include "worksheets/GenerateJob.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyleFactory>
#include <cmath>

// Resources of a static library are registered by name, outside any namespace.
static void InitResources() {
    Q_INIT_RESOURCE(app);
}

namespace app {

namespace {

constexpr int SettingsWidth = 260;
constexpr int DonationWidth = 450;
constexpr int DonationHeight = 301;

template <class T, class... Args>
T* Make(QWidget* parent, const char* name, QRect place, Args&&... args) {
    auto* widget = new T(std::forward<Args>(args)..., parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

QLineEdit* DigitEdit(QWidget* parent, const char* name, QRect place, const QString& text) {
    auto* edit = Make<QLineEdit>(parent, name, place, text);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QComboBox* PlacesList(QWidget* parent, const char* name, QRect place) {
    auto* list = Make<QComboBox>(parent, name, place);
    for (int i = 1; i <= 15; ++i) {
        list->addItem(QString::number(i));
    }
    list->setCurrentIndex(1);
    list->setMaxVisibleItems(15);
    return list;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), FSheets(std::make_unique<worksheets::TWorksheets>()),
      FRandom(SteadyClock()) {
    InitResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tallowick v2.0"));
    setWindowIcon(QIcon(QStringLiteral(":/tallowick/tallowick.png")));
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    resize(784, 562);
    CreateControls();
    ConnectHandlers();

    dlgSave1.FileName = QStringLiteral("小学数学计算题");
    dlgSave1.Filter = QStringLiteral("|*.docx");
    dlgSave1.OverwritePrompt = false;
    dcxprt1.UseFileCache = true;
    dcxprt1.ShowProgress = true;
    dcxprt1.OverwritePrompt = false;
    dcxprt1.DataOnly = false;
    dcxprt1.OpenAfterExport = true;
    dcxprt1.PictureType = docx::TPictureType::gpPNG;
}

TForm1::~TForm1() = default;

void TForm1::CreateControls() {
    // Children of the window from back to front.
    prvw1 = Make<TPreview>(this, "prvw1", QRect(260, 0, 524, 562));

    pnl1 = Make<QFrame>(this, "pnl1", QRect(0, 0, SettingsWidth, 562));
    pnl1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    pnl2 = Make<QFrame>(this, "pnl2", QRect(326, 172, DonationWidth, DonationHeight));
    pnl2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    QPalette white = pnl2->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnl2->setPalette(white);
    pnl2->setAutoFillBackground(true);
    pnl2->hide();

    // The settings panel.
    btn1 = Make<QPushButton>(pnl1, "btn1", QRect(154, 425, 75, 25), QStringLiteral("随机出题"));
    btn2 = Make<QPushButton>(pnl1, "btn2", QRect(154, 465, 75, 25), QStringLiteral("打印"));
    rg1 = Make<TRadioGroup>(pnl1, "rg1", QRect(10, 71, 234, 170), QStringLiteral("类型"),
                            QStringList{QStringLiteral("分解"), QStringLiteral("加法"),
                                        QStringLiteral("减法"), QStringLiteral("连续加法"),
                                        QStringLiteral("连续减法"), QStringLiteral("加减混合"),
                                        QStringLiteral("逆向加法"), QStringLiteral("逆向减法"),
                                        QStringLiteral("乘法"), QStringLiteral("除法"),
                                        QStringLiteral("乘除混合"), QStringLiteral("加减乘除混合")},
                            2);
    rg1->SetItemIndex(0);
    edt1 = DigitEdit(pnl1, "edt1", QRect(98, 376, 117, 21), QStringLiteral("24"));
    ud1 = Make<TUpDown>(pnl1, "ud1", QRect(215, 376, 16, 21), edt1, 0, 1000, 24);
    rg2 = Make<TRadioGroup>(pnl1, "rg2", QRect(10, 255, 234, 107), QStringLiteral("小数点"),
                            QStringList{QStringLiteral("不加小数点"),
                                        QStringLiteral("加                位小数点"),
                                        QStringLiteral("               位小数点内随机")},
                            1);
    rg2->SetItemIndex(0);
    rg2->setEnabled(false);
    // The lists lie over the blanks of the decimals items, so that each item
    // reads as a sentence with the number chosen in its list.
    cbb1 = PlacesList(pnl1, "cbb1", QRect(50, 302, 40, 21));
    cbb1->setEnabled(false);
    cbb2 = PlacesList(pnl1, "cbb2", QRect(34, 331, 40, 21));
    cbb2->setEnabled(false);

    grp1 = Make<QGroupBox>(pnl1, "grp1", QRect(10, 16, 234, 49),
                           QStringLiteral("数字范围（计算前数字的范围）"));

    // Group captions sit on the frame line, so that the controls placed in
    // the groups keep clear of it.
    auto* groupStyle = QStyleFactory::create(QStringLiteral("Windows"));
    if (groupStyle) {
        groupStyle->setParent(this);
        for (QGroupBox* group : {static_cast<QGroupBox*>(rg1), static_cast<QGroupBox*>(rg2), grp1})
            group->setStyle(groupStyle);
    }
    lbl2 = Make<QLabel>(grp1, "lbl2", QRect(8, 24, 24, 13), QStringLiteral("从："));
    edt2 = DigitEdit(grp1, "edt2", QRect(30, 20, 80, 21), QStringLiteral("1"));
    lbl3 = Make<QLabel>(grp1, "lbl3", QRect(123, 24, 24, 13), QStringLiteral("到："));
    edt3 = DigitEdit(grp1, "edt3", QRect(145, 20, 80, 21), QStringLiteral("100"));

    btn3 = Make<QPushButton>(pnl1, "btn3", QRect(154, 504, 75, 25), QStringLiteral("导出（docx）"));
    chk1 = Make<QCheckBox>(pnl1, "chk1", QRect(18, 429, 96, 17), QStringLiteral("学霸模式"));
    // Below every other control, in chk1's column and size; type 0 has no
    // answer key, so it starts disabled.
    chk2 = Make<QCheckBox>(pnl1, "chk2", QRect(18, 537, 96, 17), QStringLiteral("附答案"));
    chk2->setEnabled(false);
    lbl1 = Make<QLabel>(pnl1, "lbl1", QRect(18, 379, 84, 13), QStringLiteral("生成算式个数："));
    lbl6 =
        Make<QLabel>(pnl1, "lbl6", QRect(18, 471, 120, 13), QStringLiteral("学霸模式请自备草稿纸"));
    lbl4 = Make<QLabel>(pnl1, "lbl4", QRect(24, 505, 50, 23), QStringLiteral("捐助"));
    lbl4->setCursor(Qt::PointingHandCursor);
    QFont donate = font();
    donate.setPixelSize(19);
    donate.setItalic(true);
    lbl4->setFont(donate);
    QPalette sky = lbl4->palette();
    sky.setColor(QPalette::WindowText, QColor(166, 202, 240));
    lbl4->setPalette(sky);

    // The donation panel.
    img1 = Make<QLabel>(pnl2, "img1", QRect(0, 0, 450, 271));
    img1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    img1->setPixmap(QPixmap(QStringLiteral(":/tallowick/donation.jpg")));
    lbl5 = Make<QLabel>(pnl2, "lbl5", QRect(16, 277, 204, 13),
                        QStringLiteral("捐助是自愿的，表示对本工具的支持。"));

    for (QObject* clickable : {static_cast<QObject*>(lbl4), static_cast<QObject*>(pnl2),
                               static_cast<QObject*>(img1), static_cast<QObject*>(lbl5)}) {
        clickable->installEventFilter(this);
    }

    // Tab order: the settings panel, then the donation panel; inside the
    // settings panel as designed, the range edits at the place of grp1.
    QWidget::setTabOrder(btn1, btn2);
    QWidget::setTabOrder(btn2, rg1->Button(0));
    for (int i = 1; i < rg1->ItemCount(); ++i) {
        QWidget::setTabOrder(rg1->Button(i - 1), rg1->Button(i));
    }
    QWidget::setTabOrder(rg1->Button(rg1->ItemCount() - 1), edt1);
    QWidget::setTabOrder(edt1, rg2->Button(0));
    for (int i = 1; i < rg2->ItemCount(); ++i) {
        QWidget::setTabOrder(rg2->Button(i - 1), rg2->Button(i));
    }
    QWidget::setTabOrder(rg2->Button(rg2->ItemCount() - 1), cbb1);
    QWidget::setTabOrder(cbb1, cbb2);
    QWidget::setTabOrder(cbb2, edt2);
    QWidget::setTabOrder(edt2, edt3);
    QWidget::setTabOrder(edt3, btn3);
    QWidget::setTabOrder(btn3, chk1);
    QWidget::setTabOrder(chk1, chk2);
    QWidget::setTabOrder(chk2, prvw1);
}

void TForm1::ConnectHandlers() {
    connect(btn1, &QPushButton::clicked, this, &TForm1::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TForm1::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &TForm1::btn3Click);
    connect(rg1, &TRadioGroup::Click, this, &TForm1::rg1Click);
    connect(rg2, &TRadioGroup::Click, this, &TForm1::rg2Click);
    connect(cbb1, &QComboBox::currentIndexChanged, this, &TForm1::cbb1Change);
    connect(cbb2, &QComboBox::currentIndexChanged, this, &TForm1::cbb2Change);
    connect(chk1, &QCheckBox::toggled, this, &TForm1::chk1Click);
    connect(chk2, &QCheckBox::toggled, this, &TForm1::chk2Click);
    connect(edt1, &QLineEdit::textChanged, this, &TForm1::edt1Change);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TForm1::FormShow() {
    btn1->click();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The settings panel keeps the left edge; the preview takes the rest.
    pnl1->setGeometry(0, 0, SettingsWidth, height());
    prvw1->setGeometry(SettingsWidth, 0, std::max(0, width() - SettingsWidth), height());
}

// Settings rules: every change that affects the problems performs a click on
// the generate button; the rules only enable and disable, never change values.

void TForm1::rg1Click() {
    const bool decimals = rg1->ItemIndex() != 0;
    rg2->setEnabled(decimals);
    cbb1->setEnabled(decimals);
    cbb2->setEnabled(decimals);
    chk2->setEnabled(HasAnswer(static_cast<ProblemType>(rg1->ItemIndex())));
    btn1->click();
}

void TForm1::rg2Click() {
    btn1->click();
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
    btn1->click();
}

void TForm1::chk2Click() {
    btn1->click();
}

void TForm1::edt1Change() {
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

// The generate command: the shared job checks the texts, draws the problems
// and fills the problem list; a run that fails changes nothing.
void TForm1::btn1Click() {
    RunHandler([this] {
        worksheets::TGenerateRequest request;
        request.StartText = edt2->text();
        request.EndText = edt3->text();
        request.CountText = edt1->text();
        request.Type = static_cast<ProblemType>(rg1->ItemIndex());
        request.TopStudent = chk1->isChecked();
        request.Answers = chk2->isChecked();
        request.Decimals = static_cast<DecimalMode>(rg2->ItemIndex());
        request.FixedPlaces = cbb1->currentIndex() + 1;
        request.MaxPlaces = cbb2->currentIndex() + 1;
        const worksheets::TGenerateResult result = worksheets::RunGenerateJob(
            *FSheets, request, FRandom, QLocale::system().decimalPoint());
        if (result.Error == worksheets::TGenerateError::geNotAnInteger) {
            throw EConvertError(result.Message.toStdString());
        }
        if (!result.Ok()) {
            ApplicationDialogs().ShowMessage(this, result.Message);
            return;
        }
        ShowWorksheet(result.Worksheet);
    });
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

// The print command: prints what was last prepared for the selected
// worksheet, then prepares and shows it again, whatever the printing gave.
void TForm1::btn2Click() {
    RunHandler([this] {
        const worksheets::TWorksheetKind kind = SelectedWorksheet();
        report::TReport& sheet = FSheets->Worksheet(kind);
        if (sheet.PreparedPages().IsEmpty()) {
            sheet.PrepareReport(); // selected but not prepared since the last run
        }
        try {
            PrintWorksheet(sheet);
        } catch (...) {
            ShowWorksheet(kind);
            throw;
        }
        ShowWorksheet(kind);
    });
}

void TForm1::PrintWorksheet(report::TReport& sheet) {
    TDialogs& dialogs = ApplicationDialogs();
    if (!dialogs.HasPrinter()) {
        dialogs.ShowMessage(this, QStringLiteral("系统中没有安装打印机，无法打印。"));
        return;
    }
    const report::TPreparedPages& pages = sheet.PreparedPages();
    const auto first = pages.Page(0);
    if (!first) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(sheet.Name);
    SetPaper(printer, QSizeF(first->PaperWidth, first->PaperHeight));
    if (!dialogs.ExecPrintDialog(this, printer, pages.Count())) {
        return;
    }
    const int current = prvw1->Pages() == &pages ? prvw1->CurrentPage() : 0;
    const bool printed =
        PrintPages(printer, PrintOrder(printer, pages.Count(), current),
                   [&pages](QPainter& painter, int index, double scale) {
                       if (const auto page = pages.Page(index)) {
                           report::PaintPage(painter, *page, scale, scale, {}, report::vsPrint);
                       }
                   });
    if (!printed) {
        dialogs.ShowMessage(this, QStringLiteral("打印机无法开始打印。"));
    }
}

// The export command: asks for a file name, writes the pages last prepared
// for the selected worksheet as a Word document (opened when written), then
// prepares and shows the worksheet again. Cancelling the dialog does nothing.
void TForm1::btn3Click() {
    RunHandler([this] {
        if (!dlgSave1.Execute(this)) {
            return;
        }
        dcxprt1.ShowDialog = false;
        dcxprt1.FileName = DocxFileName(dlgSave1.FileName);
        const worksheets::TWorksheetKind kind = SelectedWorksheet();
        report::TReport& sheet = FSheets->Worksheet(kind);
        if (sheet.PreparedPages().IsEmpty()) {
            sheet.PrepareReport(); // selected but not prepared since the last run
        }
        const std::unique_ptr<report::TExportProgress> progress =
            ApplicationDialogs().ExportProgress(this);
        dcxprt1.Progress = progress.get();
        try {
            report::ExportReport(sheet, dcxprt1);
        } catch (...) {
            dcxprt1.Progress = nullptr;
            ShowWorksheet(kind);
            throw;
        }
        dcxprt1.Progress = nullptr;
        ShowWorksheet(kind);
    });
}

QString TForm1::DocxFileName(const QString& chosen) {
    return chosen.endsWith(QLatin1String(".docx"), Qt::CaseSensitive)
               ? chosen
               : chosen + QStringLiteral(".docx");
}

} // namespace app
