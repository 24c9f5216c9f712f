/*
 * Builds a form of five controls for the sheet's look and reports each finished change through the
 * Changed signal. The check boxes and combo boxes announce at once on a toggle or index change.
 * The title announces only when its edit is finished and its text differs from the one last
 * announced. Options reads the controls back into a TSheetOptions and skips the teacher's copy and
 * print size while UpdateApplicable has them disabled, so the enabled state links the two methods.
 */
#include "app/PageSetupDialog.h"

#include "app/DialogParts.h"
#include "problems/Answers.h"
#include "worksheets/WorksheetRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <algorithm>

namespace app {

TPageSetupDialog::TPageSetupDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgPageSetup"));
    setWindowTitle(QStringLiteral("页面设置"));
    auto* layout = new QFormLayout(this);

    chkNumbers = Named(new QCheckBox(QStringLiteral("每题左上角标出题号"), this), "chkNumbers");
    layout->addRow(QStringLiteral("题号："), chkNumbers);
    chkTeacherCopy = Named(new QCheckBox(QStringLiteral("附一份把答案用红字写在题中的卷子"), this),
                           "chkTeacherCopy");
    layout->addRow(QStringLiteral("教师用卷："), chkTeacherCopy);
    cbbPrintSize = Named(new QComboBox(this), "cbbPrintSize");
    // The rows follow PrintSizes in order, which is why Options can cast a row index straight back
    // to a TPrintSize.
    for (const worksheets::TPrintSizeRow& size : worksheets::PrintSizes)
        cbbPrintSize->addItem(QString::fromUtf16(size.Caption));
    layout->addRow(QStringLiteral("字号："), cbbPrintSize);
    edtTitle = Named(new QLineEdit(this), "edtTitle");
    edtTitle->setMaxLength(worksheets::MaxSheetTitleLength);
    // The placeholder is the heading SheetHeading gives for an empty argument, shown only while
    // the field is empty.
    edtTitle->setPlaceholderText(worksheets::SheetHeading({}));
    layout->addRow(QStringLiteral("标题："), edtTitle);
    cbbDate = Named(new QComboBox(this), "cbbDate");
    // Options reads index 1 as BlankDate; any other index means the date is printed.
    cbbDate->addItems({QStringLiteral("打印当天的日期"), QStringLiteral("留空，手写日期")});
    layout->addRow(QStringLiteral("日期："), cbbDate);

    for (QCheckBox* box : {chkNumbers, chkTeacherCopy})
        connect(box, &QCheckBox::toggled, this, &TPageSetupDialog::Changed);
    for (QComboBox* list : {cbbPrintSize, cbbDate})
        connect(list, &QComboBox::currentIndexChanged, this, &TPageSetupDialog::Changed);
    // The title is taken when its edit is finished, not at every keystroke.
    connect(edtTitle, &QLineEdit::editingFinished, this, [this] {
        // FAnnouncedTitle starts empty, so finishing an edit on an untouched empty field emits
        // nothing, and finishing twice with the same text announces once.
        if (edtTitle->text() != FAnnouncedTitle) {
            FAnnouncedTitle = edtTitle->text();
            emit Changed();
        }
    });
}

worksheets::TSheetOptions TPageSetupDialog::Options() const {
    worksheets::TSheetOptions options;
    options.Numbers = chkNumbers->isChecked();
    // A disabled box gives false even when ticked, and its ticked state is kept for when it is
    // enabled again.
    options.TeacherCopy = chkTeacherCopy->isEnabled() && chkTeacherCopy->isChecked();
    // While disabled, PrintSize keeps whatever TSheetOptions starts it at; std::max turns the -1
    // of an empty combo into row 0.
    if (cbbPrintSize->isEnabled())
        options.PrintSize =
            static_cast<worksheets::TPrintSize>(std::max(0, cbbPrintSize->currentIndex()));
    // Trimmed, so a title of spaces only is read as an empty title.
    options.Title = edtTitle->text().trimmed();
    options.BlankDate = cbbDate->currentIndex() == 1;
    return options;
}

void TPageSetupDialog::UpdateApplicable(ProblemType type, bool topStudent) {
    chkTeacherCopy->setEnabled(HasAnswer(type));
    // Of the worksheet kinds, only wkFengkuang disables the print size.
    cbbPrintSize->setEnabled(worksheets::ChooseWorksheet(type, topStudent).Kind !=
                             worksheets::TWorksheetKind::wkFengkuang);
}

} // namespace app
