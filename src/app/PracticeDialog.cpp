/*
 * Runs a practice round in a two-page dialog: page 0 asks one problem at a time, and page 1 shows
 * the summary. Start builds a TPracticeRound whose clock reads FElapsed, and Enter drives the
 * loop. Check passes both fields to the round; a right answer moves on at once, while a wrong one
 * sets FShowingAnswer so that the next Enter only clears the verdict and shows the round's current
 * problem. Finish and reject both go through RecordRound, which writes to the pupil's store only
 * when something was answered and emits Recorded with the sheet code. 再练一次 restarts with the
 * round's missed set and the next seed.
 */
#include "app/PracticeDialog.h"

#include "Version.h"
#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/WindowRecords.h"
#include "practice/PracticeRecord.h"
#include "problems/ProblemKinds.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace app {

namespace {

constexpr int ProblemPoints = 32; // the problem, large enough to read from a step back
constexpr int AnswerPoints = 28;
constexpr int AnswerWidth = 170;
constexpr int TickMs = 1000;

QFont Sized(QFont font, int points) {
    font.setPointSize(points);
    return font;
}

// "1 分 05 秒", or "42 秒" under a minute.
QString Duration(std::chrono::milliseconds time) {
    // Integer division truncates: 65 400 ms is 65 s, shown as "1 分 05 秒", and 59 999 ms is "59 秒".
    const auto seconds = static_cast<int>(time.count() / 1000);
    if (seconds < 60)
        return QStringLiteral("%1 秒").arg(seconds);
    return QStringLiteral("%1 分 %2 秒")
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// What to type when an answer was not understood.
QString Hint(const TDrawnProblem& problem) {
    // For a decomposition, the hint names operands[0].whole, the number the two parts must add up
    // to.
    if (KindOf(problem.Form.type).Answer == TAnswerForm::afParts)
        return QStringLiteral("请填两个加起来等于 %1 的整数（0 或更大）")
            .arg(problem.Form.operands[0].whole);
    // Two fields that are not parts mean a quotient and a remainder.
    if (practice::AnswerFields(problem) == 2)
        return QStringLiteral("请填商和余数（没有余数时余数不填）");
    return QStringLiteral("请填一个数");
}

} // namespace

// Also used by the summary to list the problems to practise again.
QString AskedText(const TDrawnProblem& problem) {
    const QString text = QString::fromStdString(problem.Text).trimmed();
    if (KindOf(problem.Form.type).Answer == TAnswerForm::afParts)
        return QStringLiteral("%1 = □ + □").arg(text);
    return text;
}

TPracticeDialog::TPracticeDialog(TWindowRecords& records, records::TPupil pupil, QWidget* parent)
    : QDialog(parent), FRecords(records), FPupil(std::move(pupil)) {
    setObjectName(QStringLiteral("dlgPractice"));
    setWindowTitle(QStringLiteral("练习 - %1").arg(FPupil.Name));
    CreateControls();
}

TPracticeDialog::~TPracticeDialog() = default;

// The page order fixes the indices: 0 is the practice page and 1 the summary, which ShowsSummary,
// Start and Finish rely on.
void TPracticeDialog::CreateControls() {
    FPages = new QStackedWidget(this);
    FPages->addWidget(PracticePage());
    FPages->addWidget(SummaryPage());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPages);
    FTick = new QTimer(this);
    FTick->setInterval(TickMs);
    connect(FTick, &QTimer::timeout, this, &TPracticeDialog::ShowTime);
    // Running ShowTime on a toggle shows or hides the time at once rather than at the next tick.
    connect(chkTimed, &QCheckBox::toggled, this, &TPracticeDialog::ShowTime);
    resize(560, 380);
}

QWidget* TPracticeDialog::PracticePage() {
    auto* page = new QWidget(this);
    lblProgress = new QLabel(page);
    chkTimed = new QCheckBox(QStringLiteral("计时"), page);
    chkTimed->setToolTip(QStringLiteral("勾上后显示用了多长时间，小结里也写上"));
    chkTimed->setFocusPolicy(Qt::NoFocus); // Tab stays in the answer fields
    lblTime = new QLabel(page);
    auto* top = new QHBoxLayout;
    top->addWidget(lblProgress);
    top->addStretch();
    top->addWidget(lblTime);
    top->addWidget(chkTimed);
    lblProblem = new QLabel(page);
    lblProblem->setFont(Sized(font(), ProblemPoints));
    lblProblem->setAlignment(Qt::AlignCenter);
    edtAnswer = new QLineEdit(page);
    lblBetween = new QLabel(page);
    edtSecond = new QLineEdit(page);
    for (QWidget* part : {static_cast<QWidget*>(edtAnswer), static_cast<QWidget*>(lblBetween),
                          static_cast<QWidget*>(edtSecond)})
        part->setFont(Sized(font(), AnswerPoints));
    for (QLineEdit* field : {edtAnswer, edtSecond}) {
        field->setFixedWidth(AnswerWidth);
        field->setAlignment(Qt::AlignCenter);
    }
    auto* fields = new QHBoxLayout;
    fields->addStretch();
    fields->addWidget(edtAnswer);
    fields->addWidget(lblBetween);
    fields->addWidget(edtSecond);
    fields->addStretch();
    lblVerdict = new QLabel(page);
    // Half of AnswerPoints, 14 points, for the verdict line.
    lblVerdict->setFont(Sized(font(), AnswerPoints / 2));
    lblVerdict->setAlignment(Qt::AlignCenter);
    lblVerdict->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addStretch();
    layout->addWidget(lblProblem);
    layout->addLayout(fields);
    layout->addWidget(lblVerdict);
    layout->addStretch();
    return page;
}

QWidget* TPracticeDialog::SummaryPage() {
    auto* page = new QWidget(this);
    lblSummary = new QLabel(page);
    lblSummary->setFont(Sized(font(), AnswerPoints / 2));
    lblSummary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblSummary->setWordWrap(true);
    lblSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnAgain = new QPushButton(QStringLiteral("再练一次"), page);
    btnAgain->setToolTip(QStringLiteral("只练这一轮答错过的题"));
    btnClose = new QPushButton(QStringLiteral("关闭"), page);
    btnClose->setDefault(true);
    connect(btnAgain, &QPushButton::clicked, this, &TPracticeDialog::btnAgainClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAgain);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(lblSummary, 1);
    layout->addLayout(buttons);
    return page;
}

// FElapsed restarts before the round is built, so the round's clock counts from this call; the
// lambda captures this, and FRound, which holds it, is owned by the dialog.
void TPracticeDialog::Start(TProblemSet set, std::uint64_t seed) {
    FSeed = seed;
    FElapsed.start();
    FRound = std::make_unique<practice::TPracticeRound>(
        std::move(set), seed, [this] { return std::chrono::milliseconds(FElapsed.elapsed()); });
    // Clears what a previous round left, so the first Enter checks an answer instead of moving on.
    FShowingAnswer = false;
    lblVerdict->clear();
    FPages->setCurrentIndex(0);
    FTick->start();
    ShowTime();
    // When the round already reports Finished before any answer, the summary is shown at once.
    if (FRound->Finished())
        Finish();
    else
        ShowProblem();
}

bool TPracticeDialog::ShowsSummary() const {
    return FPages->currentIndex() == 1;
}

void TPracticeDialog::ShowProblem() {
    const TDrawnProblem& problem = FRound->Current();
    lblProgress->setText(
        QStringLiteral("第 %1 题 / 共 %2 题").arg(FRound->Position()).arg(FRound->Total()));
    lblProblem->setText(AskedText(problem));
    // A second field is shown only for two-answer problems, with "+" between the parts or "……"
    // before the remainder; both fields are cleared either way, so a hidden one passes an empty
    // text to Answer.
    const bool parts = KindOf(problem.Form.type).Answer == TAnswerForm::afParts;
    const bool two = practice::AnswerFields(problem) == 2;
    lblBetween->setText(parts ? QStringLiteral("+") : QStringLiteral("……"));
    lblBetween->setVisible(two);
    edtSecond->setVisible(two);
    for (QLineEdit* field : {edtAnswer, edtSecond}) {
        field->clear();
        field->setReadOnly(false);
    }
    edtAnswer->setFocus();
}

void TPracticeDialog::ShowTime() {
    lblTime->setVisible(chkTimed->isChecked());
    // FRound is checked because the 计时 box can be toggled before Start has built a round.
    if (FRound && chkTimed->isChecked())
        lblTime->setText(Duration(std::chrono::milliseconds(FElapsed.elapsed())));
}

void TPracticeDialog::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Other keys, and any Enter on the summary page or before Start, go to QDialog, where Enter
    // presses the default 关闭 button and Esc calls reject.
    if (!enter || ShowsSummary() || !FRound) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Enter works in two steps after a miss: the first press checks, and the next clears the
    // verdict and shows the round's current problem.
    if (!FShowingAnswer) {
        Check();
        return;
    }
    FShowingAnswer = false;
    lblVerdict->clear();
    ShowProblem();
}

void TPracticeDialog::Check() {
    // Taken by value before Answer, because the round may move past it, and Hint needs the problem
    // just answered.
    const TDrawnProblem problem = FRound->Current();
    const practice::TCheck check = FRound->Answer({edtAnswer->text(), edtSecond->text()});
    QPalette palette = lblVerdict->palette();
    switch (check.Verdict) {
    case practice::TVerdict::vdUnreadable:
        // An unreadable answer keeps the normal text colour and leaves the fields editable, so the
        // pupil can type the same problem again.
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Text));
        lblVerdict->setText(Hint(problem));
        edtAnswer->setFocus();
        break;
    case practice::TVerdict::vdRight:
        palette.setColor(QPalette::WindowText, QColor(0, 128, 0));
        lblVerdict->setText(QStringLiteral("对"));
        break;
    case practice::TVerdict::vdWrong:
        palette.setColor(QPalette::WindowText, QColor(192, 0, 0));
        lblVerdict->setText(QStringLiteral("错。正确答案：%1（按回车继续）").arg(check.Answer));
        FShowingAnswer = true;
        edtAnswer->setReadOnly(true);
        edtSecond->setReadOnly(true);
        break;
    }
    lblVerdict->setPalette(palette);
    // Only a right answer advances here; after a wrong one the move on waits for Enter in
    // keyPressEvent.
    if (check.Verdict != practice::TVerdict::vdRight)
        return;
    if (FRound->Finished())
        Finish();
    else
        ShowProblem();
}

// The timer stops first, so the time label stays fixed. btnAgain is enabled only when the round
// has problems left to practise.
void TPracticeDialog::Finish() {
    FTick->stop();
    const QString recorded = RecordRound();
    lblSummary->setText(SummaryText(recorded));
    btnAgain->setEnabled(!FRound->Summary().ToPractise.empty());
    FPages->setCurrentIndex(1);
    btnClose->setFocus();
}

// Returns the note for the summary: empty when nothing was answered, a failure note after the
// error dialog, or the pupil's name with the sheet code.
QString TPracticeDialog::RecordRound() {
    if (FRound->Summary().Answered == 0)
        return {};
    const base::TExpected<records::TStore*> store = FRecords.OpenStore();
    // A store that cannot be opened passes its error into code, so the single check below handles
    // both failures.
    const base::TExpected<QString> code =
        store ? practice::RecordRound(**store, *FRound, {FPupil.Name, FPupil.ClassName},
                                      QDateTime::currentDateTimeUtc(),
                                      QStringLiteral("tallowick " TALLOWICK_VERSION))
              : base::TExpected<QString>(store.Error());
    if (!code) {
        const QString why = QString::fromStdString(code.Error().Message);
        ApplicationDialogs().ShowError(this,
                                       QStringLiteral("这次练习没有记入学生档案：\n%1").arg(why));
        return QStringLiteral("没有记入学生档案。");
    }
    emit Recorded(*code);
    return QStringLiteral("已记入%1的档案，卷号 %2。").arg(FPupil.Name, *code);
}

QString TPracticeDialog::SummaryText(const QString& recorded) const {
    const practice::TPracticeSummary summary = FRound->Summary();
    QStringList lines;
    const auto count = static_cast<int>(FRound->Set().Problems.size());
    // Fewer answers than problems in the set means the round ended early.
    lines << (summary.Answered == count ? QStringLiteral("练习完成。")
                                        : QStringLiteral("练习提前结束：答了 %1 题，共 %2 题。")
                                              .arg(summary.Answered)
                                              .arg(count))
          << QStringLiteral("第一次就答对：%1 题").arg(summary.RightFirstTime)
          << QStringLiteral("改正后答对：%1 题").arg(summary.RightLater);
    // The time is listed only when 计时 is ticked and the round's summary has a time.
    if (chkTimed->isChecked() && summary.Time)
        lines << QStringLiteral("用时：%1").arg(Duration(*summary.Time));
    if (!summary.ToPractise.empty()) {
        lines << QString() << QStringLiteral("还要多练的题：");
        for (const TDrawnProblem& problem : summary.ToPractise)
            lines << QStringLiteral("    %1    %2")
                         .arg(AskedText(problem),
                              practice::RightAnswer(problem, FRound->Set().DecimalSeparator));
    }
    if (!recorded.isEmpty())
        lines << QString() << recorded;
    return lines.join(QLatin1Char('\n'));
}

void TPracticeDialog::btnAgainClick() {
    // FSeed + 1 gives the repeated misses different gaps from the round before.
    Start(FRound->MissedSet(), FSeed + 1);
}

void TPracticeDialog::reject() {
    // On the summary page, or before Start, the dialog closes without asking.
    if (ShowsSummary() || !FRound) {
        QDialog::reject();
        return;
    }
    const bool answered = FRound->Summary().Answered > 0;
    const QString question =
        answered ? QStringLiteral("结束这次练习吗？已经答过的题会记入%1的档案。").arg(FPupil.Name)
                 : QStringLiteral("结束这次练习吗？还没有答题，什么都不记录。");
    // Declining leaves the round running as it was; the timer keeps ticking.
    if (!ApplicationDialogs().Confirm(this, question))
        return;
    FTick->stop();
    // The note returned is dropped here, though a failed write still shows its error dialog.
    RecordRound();
    QDialog::reject();
}

} // namespace app
