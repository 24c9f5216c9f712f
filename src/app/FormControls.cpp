// The controls of the main window as a table of values, in the order they
// are made (later siblings lie above earlier ones): the kind of each (by
// its member), its parent, name, place and caption. CreateControls reads
// the table, then sets what no table row holds: first states, fonts, tool
// tips, the click filters and the tab order.
#include "app/shuxue.h"

#include "app/ClassSetDialog.h"
#include "app/ConditionsDialog.h"
#include "app/PageSetupDialog.h"
#include "app/PanelDismiss.h"
#include "app/Preview.h"
#include "app/PupilChoice.h"
#include "app/RadioGroup.h"
#include "app/UpDown.h"
#include "app/WindowRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QShortcut>
#include <QStyleFactory>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <array>
#include <span>
#include <type_traits>
#include <variant>

namespace app {

namespace {

constexpr int DonationWidth = 450;
constexpr int DonationHeight = 301;

// Below the described controls, in their columns and sizes: the PDF button
// under the DOCX export button (附答案 is beside it in the left column), then
// the status line across the panel.
constexpr QRect PdfButtonPlace(154, 544, 75, 25);
constexpr QRect StatusLinePlace(18, 584, 226, 30);

// 页面设置… under 全班出题…, in the same column and size; then the pupil's
// row: the choice takes the label's width from the left column and reaches
// the right column's edge; 批改… under it in the right column's size.
constexpr QRect PageSetupButtonPlace(154, 704, 75, 25);
constexpr QRect PupilLabelPlace(18, 748, 36, 13);
constexpr QRect PupilChoicePlace(54, 745, 175, 21);
constexpr QRect MarkButtonPlace(154, 784, 75, 25);
// 错题重练 in the left column beside 批改…, wide enough for its count.
constexpr QRect ReviewCheckPlace(18, 788, 130, 17);
// 学习情况… under 批改…, in the same column and size.
constexpr QRect ProgressButtonPlace(154, 823, 75, 25);
// 练习 beside it in the left column, in 恢复默认设置's size.
constexpr QRect PracticeButtonPlace(18, 823, 96, 25);

// Room below the lowest control of the settings panel.
constexpr int SettingsBottomMargin = 11;

// The count's arrows step edt1 from 0 to 1000, starting at its text.
constexpr int CountMax = 1000;
constexpr int CountStart = 24;

// The widget a control lies on.
enum class TParent { paWindow, paSettings, paRange, paDonation };

// The member a control is kept in; its type is the control's kind.
using TControlSlot =
    std::variant<TPreview * TForm1::*, QFrame * TForm1::*, QPushButton * TForm1::*,
                 TRadioGroup * TForm1::*, QLineEdit * TForm1::*, TUpDown * TForm1::*,
                 QComboBox * TForm1::*, QGroupBox * TForm1::*, QLabel * TForm1::*,
                 QCheckBox * TForm1::*, TPupilChoice * TForm1::*>;

struct TControlRow {
    TControlSlot Member;
    TParent Parent;
    const char* Name;
    QRect Place;
    const char16_t* Text = nullptr;              // caption, title or first text
    std::span<const char16_t* const> Items = {}; // of a radio group
    int Columns = 0;                             // of a radio group
};

constexpr const char16_t* TypeItems[] = {u"分解",     u"加法",     u"减法",     u"连续加法",
                                         u"连续减法", u"加减混合", u"逆向加法", u"逆向减法",
                                         u"乘法",     u"除法",     u"乘除混合", u"加减乘除混合"};
// The blanks leave room for the places lists laid over them.
constexpr const char16_t* DecimalsItems[] = {u"不加小数点", u"加                位小数点",
                                             u"               位小数点内随机"};

// clang-format off
const std::array<TControlRow, 36> Controls = {{
    {&TForm1::prvw1,         TParent::paWindow,   "prvw1", {260, 0, 524, 562}},
    {&TForm1::pnl1,          TParent::paWindow,   "pnl1",  {0, 0, TForm1::SettingsWidth, 562}},
    {&TForm1::pnl2,          TParent::paWindow,   "pnl2",  {326, 172, DonationWidth, DonationHeight}},
    // The settings panel.
    {&TForm1::btn1,          TParent::paSettings, "btn1",  {154, 425, 75, 25},  u"随机出题"},
    {&TForm1::btn2,          TParent::paSettings, "btn2",  {154, 465, 75, 25},  u"打印"},
    {&TForm1::rg1,           TParent::paSettings, "rg1",   {10, 71, 234, 170},  u"类型", TypeItems, 2},
    {&TForm1::edt1,          TParent::paSettings, "edt1",  {98, 376, 117, 21},  u"24"},
    {&TForm1::ud1,           TParent::paSettings, "ud1",   {215, 376, 16, 21}},
    {&TForm1::rg2,           TParent::paSettings, "rg2",   {10, 255, 234, 107}, u"小数点", DecimalsItems, 1},
    // The lists lie over the blanks of the decimals items, so that each item
    // reads as a sentence with the number chosen in its list.
    {&TForm1::cbb1,          TParent::paSettings, "cbb1",  {50, 302, 40, 21}},
    {&TForm1::cbb2,          TParent::paSettings, "cbb2",  {34, 331, 40, 21}},
    {&TForm1::grp1,          TParent::paSettings, "grp1",  {10, 16, 234, 49},   u"数字范围（计算前数字的范围）"},
    {&TForm1::lbl2,          TParent::paRange,    "lbl2",  {8, 24, 24, 13},     u"从："},
    {&TForm1::edt2,          TParent::paRange,    "edt2",  {30, 20, 80, 21},    u"1"},
    {&TForm1::lbl3,          TParent::paRange,    "lbl3",  {123, 24, 24, 13},   u"到："},
    {&TForm1::edt3,          TParent::paRange,    "edt3",  {145, 20, 80, 21},   u"100"},
    {&TForm1::btn3,          TParent::paSettings, "btn3",  {154, 504, 75, 25},  u"导出（docx）"},
    {&TForm1::chk1,          TParent::paSettings, "chk1",  {18, 429, 96, 17},   u"学霸模式"},
    // Below every other control, in chk1's column and size.
    {&TForm1::chk2,          TParent::paSettings, "chk2",  {18, 537, 96, 17},   u"附答案"},
    // In the right column, below the export buttons and the status line.
    {&TForm1::btnConditions, TParent::paSettings, "btnConditions", {154, 624, 75, 25}, u"更多设置…"},
    // Under 更多设置…, in the same column and size.
    {&TForm1::btnClass,      TParent::paSettings, "btnClass", {154, 664, 75, 25}, u"全班出题…"},
    // In the left column beside it, in the check boxes' width.
    {&TForm1::btnDefaults,   TParent::paSettings, "btnDefaults", {18, 664, 96, 25}, u"恢复默认设置"},
    {&TForm1::lbl1,          TParent::paSettings, "lbl1",  {18, 379, 84, 13},   u"生成算式个数："},
    {&TForm1::lbl6,          TParent::paSettings, "lbl6",  {18, 471, 120, 13},  u"学霸模式请自备草稿纸"},
    {&TForm1::lbl4,          TParent::paSettings, "lbl4",  {24, 505, 50, 23},   u"捐助"},
    {&TForm1::btn4,          TParent::paSettings, "btn4",  PdfButtonPlace,      u"导出（PDF）"},
    {&TForm1::lbl7,          TParent::paSettings, "lbl7",  StatusLinePlace},
    {&TForm1::lblPupil,      TParent::paSettings, "lblPupil", PupilLabelPlace,  u"学生："},
    {&TForm1::cbbPupil,      TParent::paSettings, "cbbPupil", PupilChoicePlace},
    {&TForm1::btnMark,       TParent::paSettings, "btnMark",  MarkButtonPlace,  u"批改…"},
    {&TForm1::chkReview,     TParent::paSettings, "chkReview", ReviewCheckPlace, u"错题重练"},
    {&TForm1::btnProgress,   TParent::paSettings, "btnProgress", ProgressButtonPlace, u"学习情况…"},
    {&TForm1::btnPractice,   TParent::paSettings, "btnPractice", PracticeButtonPlace, u"练习"},
    {&TForm1::btnPageSetup,  TParent::paSettings, "btnPageSetup", PageSetupButtonPlace, u"页面设置…"},
    // The donation panel.
    {&TForm1::img1,          TParent::paDonation, "img1",  {0, 0, 450, 271}},
    {&TForm1::lbl5,          TParent::paDonation, "lbl5",  {16, 277, 204, 13},  u"捐助是自愿的，表示对本工具的支持。"},
}};
// clang-format on

// The lowest edge of the settings panel's controls.
int SettingsReach() {
    int reach = 0;
    for (const TControlRow& row : Controls)
        if (row.Parent == TParent::paSettings)
            reach = std::max(reach, row.Place.top() + row.Place.height());
    return reach;
}

template <class T, class... Args>
T* Make(QWidget* parent, const char* name, QRect place, Args&&... args) {
    auto* widget = new T(std::forward<Args>(args)..., parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

// An edit that takes digits only.
QLineEdit* DigitEdit(QWidget* parent, const char* name, QRect place, const QString& text) {
    auto* edit = Make<QLineEdit>(parent, name, place, text);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

// A list of 1 to 15 decimal places, 2 chosen.
QComboBox* PlacesList(QWidget* parent, const char* name, QRect place) {
    auto* list = Make<QComboBox>(parent, name, place);
    for (int i = 1; i <= 15; ++i) {
        list->addItem(QString::number(i));
    }
    list->setCurrentIndex(1);
    list->setMaxVisibleItems(15);
    return list;
}

QWidget* ParentOf(TForm1& form, TParent parent) {
    switch (parent) {
    case TParent::paSettings:
        return form.pnl1;
    case TParent::paRange:
        return form.grp1;
    case TParent::paDonation:
        return form.pnl2;
    case TParent::paWindow:
        break;
    }
    return &form;
}

// Makes the control of one row as its kind `T` wants it.
template <class T> T* MakeControl(TForm1& form, const TControlRow& row) {
    QWidget* parent = ParentOf(form, row.Parent);
    const QString text = row.Text ? QString::fromUtf16(row.Text) : QString();
    if constexpr (std::is_same_v<T, QLineEdit>) {
        return DigitEdit(parent, row.Name, row.Place, text);
    } else if constexpr (std::is_same_v<T, QComboBox>) {
        return PlacesList(parent, row.Name, row.Place);
    } else if constexpr (std::is_same_v<T, TRadioGroup>) {
        QStringList items;
        for (const char16_t* item : row.Items) {
            items << QString::fromUtf16(item);
        }
        return Make<TRadioGroup>(parent, row.Name, row.Place, text, items, row.Columns);
    } else if constexpr (std::is_same_v<T, TUpDown>) {
        return Make<TUpDown>(parent, row.Name, row.Place, form.edt1, 0, CountMax, CountStart);
    } else if constexpr (std::is_same_v<T, TPreview> || std::is_same_v<T, QFrame> ||
                         std::is_same_v<T, TPupilChoice>) {
        return Make<T>(parent, row.Name, row.Place);
    } else {
        return Make<T>(parent, row.Name, row.Place, text);
    }
}

} // namespace

QString TForm1::TypeCaption(int type) {
    return type >= 0 && type < static_cast<int>(std::size(TypeItems))
               ? QString::fromUtf16(TypeItems[type])
               : QString::number(type);
}

QSize TForm1::NormalSize() {
    return {784, SettingsReach() + SettingsBottomMargin};
}

QRect TForm1::DesignedPlace(const QString& name) {
    for (const TControlRow& row : Controls)
        if (name == QLatin1String(row.Name))
            return row.Place;
    return {};
}

void TForm1::CreateControls() {
    for (const TControlRow& row : Controls) {
        std::visit(
            [&](auto member) {
                using T = std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                this->*member = MakeControl<T>(*this, row);
            },
            row.Member);
    }
    // The settings panel goes into its scroll box, which takes its place
    // below the donation panel.
    sbx1 = new QScrollArea(this);
    sbx1->setObjectName(QStringLiteral("sbx1"));
    sbx1->setFrameShape(QFrame::NoFrame);
    sbx1->setFocusPolicy(Qt::NoFocus); // Tab goes through the controls it holds
    sbx1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbx1->setWidget(pnl1);
    sbx1->stackUnder(pnl2);
    SetUpControls();
    UpdateReview(true);
    // Return presses the focused button, as Space does; the donation
    // panel's parts take clicks.
    for (QObject* watched : {static_cast<QObject*>(lbl4), static_cast<QObject*>(pnl2),
                             static_cast<QObject*>(img1), static_cast<QObject*>(lbl5)}) {
        watched->installEventFilter(this);
    }
    for (QPushButton* button : {btn1, btn2, btn3, btn4, btnConditions, btnClass, btnDefaults,
                                btnPageSetup, btnMark, btnProgress, btnPractice}) {
        button->installEventFilter(this);
    }
    SetTabOrder();
    SetUpShortcuts();
}

void TForm1::SetUpControls() {
    for (QFrame* panel : {pnl1, pnl2}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    }
    QPalette white = pnl2->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnl2->setPalette(white);
    pnl2->setAutoFillBackground(true);
    pnl2->hide();

    rg1->SetItemIndex(0);
    rg2->SetItemIndex(0);
    // Type 0 has neither decimals nor an answer key.
    for (QWidget* control : {static_cast<QWidget*>(rg2), static_cast<QWidget*>(cbb1),
                             static_cast<QWidget*>(cbb2), static_cast<QWidget*>(chk2)}) {
        control->setEnabled(false);
    }
    // Group captions sit on the frame line, so that the controls placed in
    // the groups keep clear of it.
    auto* groupStyle = QStyleFactory::create(QStringLiteral("Windows"));
    if (groupStyle) {
        groupStyle->setParent(this);
        for (QGroupBox* group : {static_cast<QGroupBox*>(rg1), static_cast<QGroupBox*>(rg2), grp1})
            group->setStyle(groupStyle);
    }
    SetUpDialogs();
    cbbPupil->SetRecords(FRecords.get());
    cbbPupil->setToolTip(QStringLiteral("选一个学生：打印或导出的练习记入他的档案，之后可以批改"));
    btnPractice->setToolTip(
        QStringLiteral("按现在的设置在屏幕上做题：一次一道，当场判对错，结果记入所选学生的档案"));

    // Esc and a click outside close the donation panel too.
    new TPanelDismiss(pnl2, lbl4);

    lbl4->setCursor(Qt::PointingHandCursor);
    QFont donate = font();
    donate.setPixelSize(19);
    donate.setItalic(true);
    lbl4->setFont(donate);
    QPalette sky = lbl4->palette();
    sky.setColor(QPalette::WindowText, QColor(166, 202, 240));
    lbl4->setPalette(sky);
    lbl7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    img1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    img1->setPixmap(QPixmap(QStringLiteral(":/tallowick/donation.jpg")));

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
}

void TForm1::SetUpDialogs() {
    dlgConditions = new TConditionsDialog(this);
    dlgConditions->UpdateApplicable(ProblemType::ptDecompose, false);
    dlgPageSetup = new TPageSetupDialog(this);
    dlgClass = new TClassSetDialog(this);
    // A class set takes the page's settings but no teacher's copy.
    dlgClass->Settings = [this] {
        worksheets::TGenerateRequest request = CurrentRequest();
        request.Sheet = dlgPageSetup->Options();
        request.Sheet.TeacherCopy = false;
        return request;
    };
    dlgClass->Records = FRecords.get();
}

// Tab order: the settings of the panel from top to bottom, then its
// buttons, then the preview's bar and its pages.
void TForm1::SetTabOrder() {
    QList<QWidget*> chain = {edt2, edt3};
    for (TRadioGroup* group : {rg1, rg2}) {
        for (int i = 0; i < group->ItemCount(); ++i) {
            chain << group->Button(i);
        }
    }
    chain << cbb1 << cbb2 << edt1 << chk1 << chk2 << btn1 << btn2 << btn3 << btn4 << btnConditions
          << btnClass << btnDefaults << btnPageSetup << cbbPupil << chkReview << btnMark
          << btnPractice << btnProgress << prvw1->ZoomOutButton() << prvw1->ZoomInButton()
          << prvw1->PageWidthButton() << prvw1->WholePageButton() << prvw1->ActualSizeButton()
          << prvw1;
    for (qsizetype i = 1; i < chain.size(); ++i) {
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

// The command keys, anywhere in the window, and tool tips that name them.
void TForm1::SetUpShortcuts() {
    struct TCommandKey {
        QPushButton* TForm1::*Button;
        QKeySequence Keys;
        const char16_t* Tip;
    };
    const TCommandKey keys[] = {
        {&TForm1::btn1, QKeySequence(Qt::Key_F5), u"按现在的设置重新出题"},
        {&TForm1::btn2, QKeySequence(Qt::CTRL | Qt::Key_P), u"打印练习纸"},
        {&TForm1::btn4, QKeySequence(Qt::CTRL | Qt::Key_S), u"保存为 PDF 文件"},
        {&TForm1::btn3, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), u"保存为 Word 文档"},
    };
    for (const TCommandKey& key : keys) {
        QPushButton* button = this->*key.Button;
        auto* shortcut = new QShortcut(key.Keys, this);
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
        button->setToolTip(
            QStringLiteral("%1（%2）")
                .arg(QString::fromUtf16(key.Tip), key.Keys.toString(QKeySequence::NativeText)));
    }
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
    FCountTimer = new QTimer(this);
    FCountTimer->setSingleShot(true);
    FCountTimer->setInterval(CountTypingDelay);
    connect(FCountTimer, &QTimer::timeout, btn1, &QPushButton::click);
    connect(edt1, &QLineEdit::editingFinished, this, &TForm1::edt1Exit);
    connect(edt2, &QLineEdit::editingFinished, this, &TForm1::RangeExit);
    connect(edt3, &QLineEdit::editingFinished, this, &TForm1::RangeExit);
    connect(btnConditions, &QPushButton::clicked, this, &TForm1::btnConditionsClick);
    connect(dlgConditions, &TConditionsDialog::Changed, this, &TForm1::dlgConditionsChange);
    connect(btnClass, &QPushButton::clicked, this, &TForm1::btnClassClick);
    connect(btnDefaults, &QPushButton::clicked, this, &TForm1::btnDefaultsClick);
    connect(btnMark, &QPushButton::clicked, this, &TForm1::btnMarkClick);
    connect(chkReview, &QCheckBox::clicked, this, &TForm1::chkReviewClick);
    connect(btnProgress, &QPushButton::clicked, this, &TForm1::btnProgressClick);
    connect(btnPractice, &QPushButton::clicked, this, &TForm1::btnPracticeClick);
    connect(btnPageSetup, &QPushButton::clicked, this, &TForm1::btnPageSetupClick);
    connect(dlgPageSetup, &TPageSetupDialog::Changed, this, &TForm1::dlgPageSetupChange);
    connect(cbbPupil, &TPupilChoice::ManageAsked, this, &TForm1::ManagePupils);
    connect(cbbPupil, &TPupilChoice::PupilChanged, this, &TForm1::PupilChange);
    connect(dlgClass, &TClassSetDialog::Saved, this, [this](const QString& fileName) {
        ReportSaved(fileName, OpenUrl && OpenUrl(QUrl::fromLocalFile(fileName)));
    });
}

} // namespace app
