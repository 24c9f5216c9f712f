// The main window's part in the records: recording the sheet on screen for
// the chosen pupil once it is printed or written, the pupils dialog behind
// the choice, and the marking dialog with the score it leaves in the status
// line.
#include "app/shuxue.h"

#include "app/Application.h"
#include "app/MarkingDialog.h"
#include "app/PageSetupDialog.h"
#include "app/PupilChoice.h"
#include "app/PupilsDialog.h"
#include "app/WindowRecords.h"

#include <QLabel>
#include <algorithm>

namespace app {

void TForm1::RecordShownSheet(bool printed) {
    const std::optional<records::TPupil> pupil = cbbPupil->Chosen();
    if (!pupil || !FShownSet ||
        std::find(FRecordedFor.begin(), FRecordedFor.end(), pupil->Id) != FRecordedFor.end()) {
        return;
    }
    records::TNewSheet sheet = TWindowRecords::SheetOf(*FShownSet, *pupil);
    sheet.Code = ShownOptions().Code;
    const base::TExpected<std::vector<QString>> recorded = FRecords->Record(std::span(&sheet, 1));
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
    if (printed) {
        lbl7->setText(note);
        lbl7->setToolTip(QString());
    } else {
        lbl7->setToolTip(lbl7->toolTip() + QLatin1Char('\n') + note);
    }
}

worksheets::TSheetOptions TForm1::ShownOptions() {
    worksheets::TSheetOptions options = dlgPageSetup->Options();
    const std::optional<records::TPupil> pupil = cbbPupil->Chosen();
    if (!pupil) {
        return options;
    }
    auto drawn = std::find_if(FCodes.begin(), FCodes.end(),
                              [&](const auto& code) { return code.first == pupil->Id; });
    if (drawn == FCodes.end()) {
        drawn = FCodes.insert(FCodes.end(), {pupil->Id, records::RandomSheetCode()});
    }
    options.Code = drawn->second;
    options.Numbers = true;
    return options;
}

void TForm1::PupilChange() {
    if (!FShownSet) {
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
        if (!dlgMarking) {
            dlgMarking = new TMarkingDialog(*FRecords, this);
            connect(dlgMarking, &TMarkingDialog::Saved, this,
                    [this](const QString& code, const records::TTally& tally) {
                        lbl7->setText(QStringLiteral("得分：%1 / %2")
                                          .arg(tally.Right)
                                          .arg(tally.Right + tally.Wrong + tally.Blank));
                        lbl7->setToolTip(QStringLiteral("卷号 %1：错 %2 题，未做 %3 题")
                                             .arg(code)
                                             .arg(tally.Wrong)
                                             .arg(tally.Blank));
                        FStatusIsNote = false;
                    });
        }
        dlgMarking->SetPupil(cbbPupil->Chosen());
        dlgMarking->open();
    });
}

} // namespace app
