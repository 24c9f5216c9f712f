// The dialog of "练习": the problems of a drawn set one at a time, large,
// with the answer field(s) under them; Enter checks. Right: a short 对 and
// the next problem; wrong: the right answer until Enter, then on, the
// problem asked again a few problems later. 计时 shows the time taken;
// nothing else is counted or shown (no sounds, streaks or rankings). Esc
// asks before leaving and records what was answered. The summary ends a
// round, recorded for the pupil as a marked sheet; 再练一次 practises the
// missed problems again.
#pragma once

#include "practice/PracticeRound.h"
#include "records/SheetRecord.h"

#include <QDialog>
#include <QElapsedTimer>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace app {

class TWindowRecords;

class TPracticeDialog : public QDialog {
    Q_OBJECT
public:
    TPracticeDialog(TWindowRecords& records, records::TPupil pupil, QWidget* parent = nullptr);
    ~TPracticeDialog() override;

    // Starts a round over the set; the gaps of the misses come from `seed`.
    void Start(TProblemSet set, std::uint64_t seed);
    const practice::TPracticeRound& Round() const { return *FRound; }
    // Whether the summary is shown (the round is over).
    bool ShowsSummary() const;

    QLabel* lblProgress;   // "第 5 题 / 共 20 题"
    QCheckBox* chkTimed;   // "计时"
    QLabel* lblTime;       // the time so far, when timed
    QLabel* lblProblem;    // the problem, large
    QLineEdit* edtAnswer;  // the answer, the quotient or the first part
    QLabel* lblBetween;    // "……" before the remainder, "+" between the parts
    QLineEdit* edtSecond;  // the remainder or the second part
    QLabel* lblVerdict;    // 对, the right answer after a miss, or what to type
    QLabel* lblSummary;    // the summary page's text
    QPushButton* btnAgain; // "再练一次": the missed problems again
    QPushButton* btnClose; // "关闭"

    // Esc and the window's close button: while a round runs, asks first,
    // then records what was answered.
    void reject() override;

signals:
    // A round was recorded as the sheet of this code.
    void Recorded(const QString& code);

protected:
    // Enter checks the answer, or goes on after a miss.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    QWidget* PracticePage();
    QWidget* SummaryPage();
    void Check();
    void ShowProblem();
    void ShowTime();
    // Records the round (what was answered), then shows the summary.
    void Finish();
    // Records what was answered, when anything was; a note of the outcome.
    QString RecordRound();
    QString SummaryText(const QString& recorded) const;
    void btnAgainClick();

    TWindowRecords& FRecords;
    records::TPupil FPupil;
    std::unique_ptr<practice::TPracticeRound> FRound;
    std::uint64_t FSeed = 0;
    bool FShowingAnswer = false; // after a miss, until Enter
    QElapsedTimer FElapsed;
    QTimer* FTick = nullptr;
    QStackedWidget* FPages = nullptr;
};

// The problem as the dialog asks it: a decomposition as "7 = □ + □".
QString AskedText(const TDrawnProblem& problem);

} // namespace app
