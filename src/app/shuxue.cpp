#include "app/shuxue.h"

#include "app/Application.h"
#include "app/ClassSetDialog.h"
#include "app/ConditionsDialog.h"
#include "app/ExportProgressDialog.h"
#include "app/Preview.h"
#include "app/Printing.h"
#include "app/RadioGroup.h"
#include "app/UpDown.h"
#include "problems/Answers.h"
#include "report/ErrorBox.h"
#include "report/PageOutput.h"
#include "report/PagePainter.h"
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
#include <QRegularExpressionValidator>
#include <QStyleFactory>
#include <QStyleOptionButton>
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

// Below the described controls, in their columns and sizes: the PDF button
// under the DOCX export button (附答案 is beside it in the left column), then
// the status line across the panel.
constexpr QRect PdfButtonPlace(154, 544, 75, 25);
constexpr QRect StatusLinePlace(18, 584, 226, 30);

// Room between a caption and its button's edges, and between a decimals
// list and the words beside it.
constexpr int CaptionPadding = 5;
constexpr int ListGap = 3;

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
    FControlsMade = true;
    FitCaptions();

    dlgSave1.FileName = QStringLiteral("小学数学计算题");
    dlgSave1.Filter = QStringLiteral("|*.docx");
    dlgSave1.OverwritePrompt = false;
    dlgSave2.FileName = QStringLiteral("小学数学计算题");
    dlgSave2.Filter = QStringLiteral("|*.pdf");
    dlgSave2.OverwritePrompt = false;
    OpenUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    dcxprt1.OpenUrl = [this](const QUrl& url) { return OpenUrl && OpenUrl(url); };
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
    // In the right column, below the export buttons and the status line.
    btnConditions = Make<QPushButton>(pnl1, "btnConditions", QRect(154, 624, 75, 25),
                                      QStringLiteral("更多设置…"));
    dlgConditions = new TConditionsDialog(this);
    dlgConditions->UpdateApplicable(ProblemType::ptDecompose, false);
    btnClass =
        Make<QPushButton>(pnl1, "btnClass", QRect(154, 664, 75, 25), QStringLiteral("全班出题…"));
    dlgClass = new TClassSetDialog(this);
    dlgClass->Settings = [this] { return CurrentRequest(); };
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

    btn4 = Make<QPushButton>(pnl1, "btn4", PdfButtonPlace, QStringLiteral("导出（PDF）"));
    lbl7 = Make<QLabel>(pnl1, "lbl7", StatusLinePlace);
    lbl7->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    chk1->setToolTip(QStringLiteral("学霸模式：每页排 93 道题，不留列竖式的格子，请另备草稿纸。"
                                    "对“分解”不起作用。"));
    const QString fixed =
        QStringLiteral("每个运算数都带右边列表中选定位数的小数，例如选 2：12.50 + 3.07 =");
    const QString upTo =
        QStringLiteral("每个运算数随机带 0 位到右边列表中选定位数的小数，例如选 2：12.5 + 3.07 =");
    rg2->Button(1)->setToolTip(fixed);
    cbb1->setToolTip(fixed);
    rg2->Button(2)->setToolTip(upTo);
    cbb2->setToolTip(upTo);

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
    // Return presses the focused button, as Space does.
    for (QPushButton* button : {btn1, btn2, btn3, btn4, btnConditions, btnClass}) {
        button->installEventFilter(this);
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
    QWidget::setTabOrder(btn3, btn4);
    QWidget::setTabOrder(btn4, chk1);
    QWidget::setTabOrder(chk1, chk2);
    QWidget::setTabOrder(chk2, btnConditions);
    QWidget::setTabOrder(btnConditions, btnClass);
    QWidget::setTabOrder(btnClass, prvw1);
}

void TForm1::ConnectHandlers() {
    connect(btn1, &QPushButton::clicked, this, &TForm1::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TForm1::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &TForm1::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &TForm1::btn4Click);
    connect(rg1, &TRadioGroup::Click, this, &TForm1::rg1Click);
    connect(rg2, &TRadioGroup::Click, this, &TForm1::rg2Click);
    connect(cbb1, &QComboBox::currentIndexChanged, this, &TForm1::cbb1Change);
    connect(cbb2, &QComboBox::currentIndexChanged, this, &TForm1::cbb2Change);
    connect(chk1, &QCheckBox::toggled, this, &TForm1::chk1Click);
    connect(chk2, &QCheckBox::toggled, this, &TForm1::chk2Click);
    connect(edt1, &QLineEdit::textChanged, this, &TForm1::edt1Change);
    connect(btnConditions, &QPushButton::clicked, this, &TForm1::btnConditionsClick);
    connect(dlgConditions, &TConditionsDialog::Changed, btn1, &QPushButton::click);
    connect(btnClass, &QPushButton::clicked, this, &TForm1::btnClassClick);
    connect(dlgClass, &TClassSetDialog::Saved, this, [this](const QString& fileName) {
        ReportSaved(fileName, OpenUrl && OpenUrl(QUrl::fromLocalFile(fileName)));
    });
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
    UpdateConditions();
    btn1->click();
}

void TForm1::rg2Click() {
    UpdateConditions();
    btn1->click();
}

void TForm1::UpdateConditions() {
    const auto type = static_cast<ProblemType>(rg1->ItemIndex());
    dlgConditions->UpdateApplicable(type,
                                    type != ProblemType::ptDecompose && rg2->ItemIndex() != 0);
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
    btn1->click();
}

void TForm1::chk2Click() {
    btn1->click();
}

void TForm1::edt1Change() {
    // An emptied box is a count being retyped: nothing to run yet.
    if (!edt1->text().isEmpty()) {
        btn1->click();
    }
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

worksheets::TGenerateRequest TForm1::CurrentRequest() const {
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
    request.Conditions = dlgConditions->Conditions();
    return request;
}

// The generate command: the shared job checks the texts, draws the problems
// and fills the problem list; a run that fails changes nothing.
void TForm1::btn1Click() {
    RunHandler([this] {
        const worksheets::TGenerateResult result = worksheets::RunGenerateJob(
            *FSheets, CurrentRequest(), FRandom, QLocale::system().decimalPoint());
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
    for (QPushButton* button : {btn1, btn2, btn3, btn4, btnConditions, btnClass}) {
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
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, (wanted - natural) / upToWords.size());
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

// The export command: asks for a file name, writes the pages on screen as
// a Word document (opened when written), then prepares and shows the
// worksheet again. Cancelling the dialog does nothing.
void TForm1::btn3Click() {
    RunHandler([this] {
        if (!dlgSave1.Execute(this)) {
            return;
        }
        dcxprt1.ShowDialog = false;
        dcxprt1.FileName = DocxFileName(dlgSave1.FileName);
        const worksheets::TWorksheetKind kind = WorksheetOnScreen();
        report::TReport& sheet = PreparedWorksheet(kind);
        const std::unique_ptr<report::TExportProgress> progress =
            ApplicationDialogs().ExportProgress(this);
        dcxprt1.Progress = progress.get();
        lbl7->clear();
        try {
            report::ExportReport(sheet, dcxprt1);
        } catch (...) {
            dcxprt1.Progress = nullptr;
            ShowWorksheet(kind);
            throw;
        }
        dcxprt1.Progress = nullptr;
        ShowWorksheet(kind);
        if (dcxprt1.OutputComplete()) {
            ReportSaved(dcxprt1.FileName, !dcxprt1.OpenFailed());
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
        const QString fileName = PdfFileName(dlgSave2.FileName);
        const worksheets::TWorksheetKind kind = WorksheetOnScreen();
        report::TReport& sheet = PreparedWorksheet(kind);
        const std::unique_ptr<report::TExportProgress> progress =
            ApplicationDialogs().ExportProgress(this);
        TPageTicks ticks(*progress);
        lbl7->clear();
        report::TOutputResult result;
        try {
            result = report::WritePdf(sheet.PreparedPages(), fileName, sheet.Name, &ticks);
        } catch (...) {
            ShowWorksheet(kind);
            throw;
        }
        ShowWorksheet(kind);
        if (!result.Ok()) {
            ApplicationDialogs().ShowReportError(this, report::ErrorBoxCaption(), result.Message);
            return;
        }
        ReportSaved(fileName, OpenUrl && OpenUrl(QUrl::fromLocalFile(fileName)));
    });
}

void TForm1::ReportSaved(const QString& fileName, bool opened) {
    const QString path = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    lbl7->setText(QStringLiteral("已保存到：\n") +
                  lbl7->fontMetrics().elidedText(path, Qt::ElideMiddle, lbl7->width()));
    lbl7->setToolTip(path);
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
