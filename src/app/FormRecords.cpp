// The main window's part in the records: recording the sheet on screen for
// the chosen pupil once it is printed or written, the pupils dialog behind
// the choice, and the marking dialog with the score it leaves in the status
// line; practice on screen for the chosen pupil.
#include "app/shuxue.h"

#include "app/Application.h"
#include "app/MarkingDialog.h"
#include "app/PageSetupDialog.h"
#include "app/PracticeDialog.h"
#include "app/ProgressDialog.h"
#include "app/PupilChoice.h"
#include "app/PupilsDialog.h"
#include "app/WindowRecords.h"
#include "practice/PracticeRound.h"
#include "records/Review.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

namespace app {

// Returns early without a chosen pupil or a shown set, or when this pupil's id is already in
// FRecordedFor. So printing and then saving the same sheet records it only once per pupil.
void TForm1::RecordShownSheet(bool printed) {
    const std::optional<records::TPupil> pupil = cbbPupil->Chosen();
    if (!pupil || !FShownSet ||
        std::find(FRecordedFor.begin(), FRecordedFor.end(), pupil->Id) != FRecordedFor.end()) {
        return;
    }
    records::TNewSheet sheet = TWindowRecords::SheetOf(*FShownSet, *pupil);
    // The code comes from ShownOptions, the same one printed on the page, so the record and the
    // paper share a code.
    sheet.Code = ShownOptions().Code;
    sheet.Made = FRecords->Now();
    if (FReviewShown) {
        sheet.Settings.insert(QStringLiteral("review"), true);
    }
    // Record takes a span of one sheet. On success, the front of the result is this sheet's code.
    const base::TExpected<std::vector<QString>> recorded = FRecords->Record(std::span(&sheet, 1));
    // The pupil is not added to FRecordedFor on failure, so a later print or save of the same
    // sheet tries again.
    if (!recorded) {
        lbl7->setText(printed ? QStringLiteral("已打印，但没有记入学生档案")
                              : QStringLiteral("已保存，但没有记入学生档案"));
        lbl7->setToolTip(QString::fromStdString(recorded.Error().Message));
        ApplicationDialogs().ShowMessage(this, NotRecordedText(recorded.Error()));
        return;
    }
    FRecordedFor.push_back(pupil->Id);
    const QString note =
        QStringLiteral("已记入%1的档案，卷号 %2").arg(pupil->Name, recorded->front());
    // After a print, the note replaces the status line. After a save, it is only appended to the
    // tool tip, under whatever the status line already shows.
    if (printed) {
        lbl7->setText(note);
        lbl7->setToolTip(QString());
    } else {
        lbl7->setToolTip(lbl7->toolTip() + QLatin1Char('\n') + note);
    }
}

// The page setup's options, plus a sheet code, numbering and the review title whenever a pupil is
// chosen. Without a pupil, the options stay as the dialog gives them.
worksheets::TSheetOptions TForm1::ShownOptions() {
    worksheets::TSheetOptions options = dlgPageSetup->Options();
    const std::optional<records::TPupil> pupil = cbbPupil->Chosen();
    if (!pupil) {
        return options;
    }
    auto drawn = std::find_if(FCodes.begin(), FCodes.end(),
                              [&](const auto& code) { return code.first == pupil->Id; });
    // A code is drawn only the first time for each pupil and kept in FCodes. Repeated calls
    // therefore give one code per pupil until FCodes is cleared.
    if (drawn == FCodes.end()) {
        drawn = FCodes.insert(FCodes.end(), {pupil->Id, records::RandomSheetCode()});
    }
    options.Code = drawn->second;
    options.Numbers = true;
    if (FReviewShown) {
        options.Title = QStringLiteral("错题重练");
    }
    return options;
}

void TForm1::PupilChange() {
    // Measured before UpdateReview, from the shown set's Included flags: whether the sheet on
    // screen holds review items.
    const bool hadReview =
        FShownSet && std::any_of(FShownSet->Problems.begin(), FShownSet->Problems.end(),
                                 [](const TDrawnProblem& problem) { return problem.Included; });
    UpdateReview(true);
    if (!FShownSet) {
        return;
    }
    // Another pupil's review items go, this pupil's come in.
    if (hadReview || chkReview->isChecked()) {
        // A new set is drawn when the old sheet had review items or the new pupil's box is ticked.
        // Otherwise the same set is bound again, only to change the code and numbering on the
        // page.
        btn1->click();
        return;
    }
    RunHandler([this] {
        ShowWorksheet(worksheets::BindProblemSet(*FSheets, *FShownSet,
                                                 worksheets::TAnswerPlacement::apAfterWorksheet,
                                                 ShownOptions())
                          .Worksheet);
    });
}

void TForm1::ManagePupils() {
    RunHandler([this] {
        if (!FRecords->Store()) {
            return;
        }
        auto* dialog = new TPupilsDialog(*FRecords, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Chooses the pupil the dialog reports as changed, else the one chosen before, else id 0.
        // PupilChange then fits the sheet and the review box to that choice.
        connect(dialog, &QDialog::finished, this, [this, dialog] {
            const std::optional<records::TPupil> before = cbbPupil->Chosen();
            cbbPupil->Refresh();
            cbbPupil->Choose(dialog->Changed().value_or(before ? before->Id : 0));
            PupilChange();
        });
        dialog->Refresh();
        dialog->open();
    });
}

void TForm1::btnMarkClick() {
    RunHandler([this] {
        if (!FRecords->Store()) {
            return;
        }
        // The marking dialog is made once and kept. Its Saved connection is made only then, so it
        // fires once per save.
        if (!dlgMarking) {
            dlgMarking = new TMarkingDialog(*FRecords, this);
            connect(dlgMarking, &TMarkingDialog::Saved, this,
                    [this](const QString& code, const records::TTally& tally) {
                        // The total is right plus wrong plus blank, for example 17 right, 2 wrong
                        // and 1 blank give "得分：17 / 20".
                        lbl7->setText(QStringLiteral("得分：%1 / %2")
                                          .arg(tally.Right)
                                          .arg(tally.Right + tally.Wrong + tally.Blank));
                        lbl7->setToolTip(QStringLiteral("卷号 %1：错 %2 题，未做 %3 题")
                                             .arg(code)
                                             .arg(tally.Wrong)
                                             .arg(tally.Blank));
                        // The argument is taken before UpdateReview clears FDue. The box is reset
                        // from the new count only when nothing was due before; otherwise the
                        // user's tick stays.
                        FStatusIsNote = false;
                        // The marks move the pupil's facts: the count follows.
                        UpdateReview(FDue.empty());
                    });
        }
        dlgMarking->SetPupil(cbbPupil->Chosen());
        dlgMarking->open();
    });
}

void TForm1::UpdateReview(bool byDefault) {
    // Cleared first, so a store or mistakes book that fails to open leaves no due items and a
    // count of 0.
    FDue.clear();
    const std::optional<records::TPupil> pupil = cbbPupil->Chosen();
    if (pupil) {
        const base::TExpected<records::TStore*> store = FRecords->OpenStore();
        const base::TExpected<records::TMistakesBook> book =
            store ? (*store)->Book({pupil->Name, pupil->ClassName})
                  : base::TExpected<records::TMistakesBook>(store.Error());
        if (book) {
            FDue = book->Due((*store)->Clock().Today());
        }
    }
    chkReview->setEnabled(pupil.has_value());
    chkReview->setToolTip(
        pupil
            ? QStringLiteral("把%1到期该复习的错题放进新出的练习（约占四分之一）").arg(pupil->Name)
            : QStringLiteral("先选一个学生"));
    chkReview->setText(pupil ? QStringLiteral("错题重练（%1）").arg(FDue.size())
                             : QStringLiteral("错题重练"));
    // Without a pupil FDue is empty, so the box is always unticked. The blocker keeps this change
    // of state from reaching the box's connected handlers.
    if (byDefault || !pupil) {
        const QSignalBlocker quiet(chkReview);
        chkReview->setChecked(!FDue.empty());
    }
}

std::vector<TDrawnProblem> TForm1::ReviewItems(const TProblemRequest& request) const {
    // The review share is taken from FDue with the default percentage and the system's decimal
    // separator. It is empty while the box is unticked or nothing is due.
    if (!chkReview->isChecked() || FDue.empty()) {
        return {};
    }
    return records::ReviewProblems(FDue, request, records::DefaultReviewPercent,
                                   QString(QLocale::system().decimalPoint()).toStdString());
}

void TForm1::btnProgressClick() {
    RunHandler([this] {
        if (!FRecords->Store()) {
            return;
        }
        // Made once. A review-sheet request closes the dialog before the sheet is shown.
        if (!dlgProgress) {
            dlgProgress = new TProgressDialog(*FRecords, this);
            connect(dlgProgress, &TProgressDialog::ReviewSheetAsked, this,
                    [this](const records::TPupil& pupil) {
                        dlgProgress->accept();
                        ShowReviewSheet(pupil);
                    });
        }
        dlgProgress->Open(cbbPupil->Chosen());
        dlgProgress->open();
    });
}

void TForm1::ShowReviewSheet(const records::TPupil& pupil) {
    RunHandler([this, pupil] {
        records::TStore* store = FRecords->Store();
        if (!store) {
            return;
        }
        const base::TExpected<records::TMistakesBook> book =
            store->Book({pupil.Name, pupil.ClassName});
        if (!book) {
            ShowFailure(this, book.Error());
            return;
        }
        std::vector<TProblemSet> sets =
            records::ReviewSheetSets(book->Due(store->Clock().Today()),
                                     QString(QLocale::system().decimalPoint()).toStdString());
        FStatusIsNote = false;
        if (sets.empty()) {
            lbl7->setText(QStringLiteral("%1没有到期的错题").arg(pupil.Name));
            return;
        }
        // The pupil is chosen and the codes and recorded pupils cleared before binding. The review
        // sheet then gets a fresh code for each pupil and can be recorded again.
        cbbPupil->Refresh();
        cbbPupil->Choose(pupil.Id);
        UpdateReview(true);
        FCodes.clear();
        FRecordedFor.clear();
        FReviewShown = true;
        ShowWorksheet(worksheets::BindProblemSet(*FSheets, sets.front(),
                                                 worksheets::TAnswerPlacement::apAfterWorksheet,
                                                 ShownOptions())
                          .Worksheet);
        const QString note = QStringLiteral("错题重练卷：%1的 %2 道错题")
                                 .arg(pupil.Name)
                                 .arg(sets.front().Problems.size());
        // For example, three sets show the first set's note followed by "另有 2 种题型的错题…".
        lbl7->setText(sets.size() > 1
                          ? note + QStringLiteral("；另有 %1 种题型的错题，批改这张以后再出")
                                       .arg(sets.size() - 1)
                          : note);
        lbl7->setToolTip(QString());
        // Moved only after the binding and the count have read sets.front().
        FShownSet = std::move(sets.front());
    });
}

void TForm1::chkReviewClick() {
    // Draws a new set, so due items join or leave the sheet as soon as the box changes.
    btn1->click();
}

// Practice on screen: the chosen pupil's round over the current settings
// (with their due facts while 错题重练 is ticked, as on a sheet), drawn apart from the sheet on
// screen, which stays as it is.
void TForm1::btnPracticeClick() {
    RunHandler([this] {
        const std::optional<records::TPupil> pupil = cbbPupil->Chosen();
        // Practice results need a pupil. Without one, the user is told so and the focus goes to
        // the choice.
        if (!pupil) {
            ApplicationDialogs().ShowMessage(
                this, QStringLiteral("练习的结果要记入学生的档案：请先在“学生：”里选一个学生。"));
            cbbPupil->setFocus();
            return;
        }
        const QString separator = QLocale::system().decimalPoint();
        worksheets::TGenerateRequest request = CurrentRequest();
        // The same review share as a printed sheet, drawn from the same request.
        request.Included = ReviewItems(request);
        TRandomSource random(SteadyClock());
        TDrawResult drawn = worksheets::DrawRequestedSet(request, random, separator);
        // Either a failed draw or a set that cannot be practised reaches the same failure display.
        const base::TExpected<void> practicable =
            drawn ? practice::CanPractise(*drawn) : base::TExpected<void>(drawn.Error());
        if (!practicable) {
            ShowFailure(this, practicable.Error());
            return;
        }
        // Deletes itself on close. Its Recorded handler captures the pupil's name by value, so the
        // status line names the pupil of this round.
        auto* dialog = new TPracticeDialog(*FRecords, *pupil, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &TPracticeDialog::Recorded, this,
                [this, name = pupil->Name](const QString& code) {
                    lbl7->setText(QStringLiteral("练习已记入%1的档案，卷号 %2").arg(name, code));
                    lbl7->setToolTip(QString());
                    FStatusIsNote = false;
                });
        // The drawn set moves into the dialog along with the clock's current reading.
        dialog->Start(std::move(*drawn), SteadyClock()());
        dialog->open();
    });
}

} // namespace app
