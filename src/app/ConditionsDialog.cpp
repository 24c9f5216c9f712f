/*
 * Builds the dialog of problem conditions and turns its controls into a Difficulty. Each row has
 * its own hidden problem line. RowChanged remembers which row changed last and emits Changed,
 * except when the checked bound is not a whole number. In that case a message appears under that
 * row instead. The window calls UpdateApplicable to enable only the rows that apply and reads
 * Conditions() when it draws. It can then pass its own refusal back through ShowProblem, which
 * puts it under the row changed last.
 */
#include "app/ConditionsDialog.h"

#include "app/DialogParts.h"
#include "problems/Difficulty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace app {

namespace {

// A line under a row for what stops its value from being drawn: red, word
// wrapped, hidden while there is nothing to say.
QLabel* MakeProblemLine(QWidget* parent, int row) {
    return ProblemLine(parent, QStringLiteral("lblProblem%1").arg(row));
}

} // namespace

TConditionsDialog::TConditionsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgConditions"));
    setWindowTitle(QStringLiteral("更多设置"));
    auto* layout = new QFormLayout(this);
    // The lines are made first because each row's addRow below places its line right after the
    // control.
    for (int row = 0; row < roCount; ++row)
        FProblemLines[row] = MakeProblemLine(this, row);

    cbbRegroup = new QComboBox(this);
    cbbRegroup->setObjectName(QStringLiteral("cbbRegroup"));
    cbbRegroup->addItems({QStringLiteral("不限"), QStringLiteral("不进位、不退位"),
                          QStringLiteral("每步都进位或退位")});
    layout->addRow(QStringLiteral("进位/退位："), cbbRegroup);
    layout->addRow(FProblemLines[roRegroup]);

    chkMaxResult = new QCheckBox(QStringLiteral("结果不超过"), this);
    chkMaxResult->setObjectName(QStringLiteral("chkMaxResult"));
    edtMaxResult = new QLineEdit(QStringLiteral("20"), this);
    edtMaxResult->setObjectName(QStringLiteral("edtMaxResult"));
    // The validator still accepts "" and "-", which RowChanged rejects as no number.
    edtMaxResult->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,10}")), edtMaxResult));
    edtMaxResult->setEnabled(false);
    layout->addRow(chkMaxResult, edtMaxResult);
    layout->addRow(FProblemLines[roMaxResult]);
    // Starts equal to the initial "20", so finishing the edit without changing it announces
    // nothing.
    FAnnouncedBound = edtMaxResult->text();

    cbbDivision = new QComboBox(this);
    cbbDivision->setObjectName(QStringLiteral("cbbDivision"));
    cbbDivision->addItems(
        {QStringLiteral("不限"), QStringLiteral("整除"), QStringLiteral("有余数除法")});
    layout->addRow(QStringLiteral("除法："), cbbDivision);
    layout->addRow(FProblemLines[roDivision]);

    chkUnique = new QCheckBox(QStringLiteral("题目不重复"), this);
    chkUnique->setObjectName(QStringLiteral("chkUnique"));
    layout->addRow(chkUnique);
    layout->addRow(FProblemLines[roUnique]);

    connect(cbbRegroup, &QComboBox::currentIndexChanged, this, [this] { RowChanged(roRegroup); });
    connect(cbbDivision, &QComboBox::currentIndexChanged, this, [this] { RowChanged(roDivision); });
    connect(chkUnique, &QCheckBox::toggled, this, [this] { RowChanged(roUnique); });
    connect(chkMaxResult, &QCheckBox::toggled, this, [this](bool on) {
        // The edit is usable only while the box is both checked and enabled for the type.
        edtMaxResult->setEnabled(on && chkMaxResult->isEnabled());
        RowChanged(roMaxResult);
    });
    // The bound is taken when its edit is finished, not at every keystroke.
    connect(edtMaxResult, &QLineEdit::editingFinished, this, [this] {
        // Unchanged text is not announced again; a text that was rejected earlier is checked
        // again, because FAnnouncedBound still holds the last accepted text.
        if (chkMaxResult->isChecked() && edtMaxResult->text() != FAnnouncedBound)
            RowChanged(roMaxResult);
    });
}

void TConditionsDialog::RowChanged(TRow row) {
    // Set before validating, so a problem shows under this row.
    FChangedRow = row;
    if (row == roMaxResult && chkMaxResult->isChecked()) {
        bool number = false;
        // For example, "-" or "" fails here and keeps Changed back, while "-15" passes.
        edtMaxResult->text().toLongLong(&number);
        if (!number) {
            ShowProblem(QStringLiteral("请填写结果的上限：一个整数。"));
            return;
        }
        // Recorded only for a valid number, so an invalid text never counts as announced.
        FAnnouncedBound = edtMaxResult->text();
    }
    emit Changed();
}

void TConditionsDialog::ShowProblem(const QString& message) {
    for (int row = 0; row < roCount; ++row) {
        QLabel* line = FProblemLines[row];
        // Only the row changed last can show a message; all other lines are cleared and hidden.
        const bool shown = row == FChangedRow && !message.isEmpty();
        line->setText(shown ? message : QString());
        line->setVisible(shown);
    }
}

QLabel* TConditionsDialog::ProblemLine() const {
    for (QLabel* line : FProblemLines)
        if (!line->isHidden())
            return line;
    return nullptr;
}

Difficulty TConditionsDialog::Conditions() const {
    Difficulty conditions;
    if (cbbRegroup->isEnabled())
        conditions.regroup = static_cast<Regroup>(cbbRegroup->currentIndex());
    bool ok = false;
    const qlonglong bound = edtMaxResult->text().toLongLong(&ok);
    // An empty or "-" text gives ok false and sets no bound, even when checked.
    if (chkMaxResult->isEnabled() && chkMaxResult->isChecked() && ok)
        conditions.maxResult = bound;
    if (cbbDivision->isEnabled())
        conditions.division = static_cast<DivisionRule>(cbbDivision->currentIndex());
    // Unique applies whatever the type; it has no enable check.
    conditions.unique = chkUnique->isChecked();
    return conditions;
}

void TConditionsDialog::UpdateApplicable(ProblemType type, bool decimals) {
    cbbRegroup->setEnabled(RegroupApplies(type));
    chkMaxResult->setEnabled(MaxResultApplies(type));
    edtMaxResult->setEnabled(MaxResultApplies(type) && chkMaxResult->isChecked());
    // With decimals, division is disabled whatever the type.
    cbbDivision->setEnabled(!decimals && DivisionApplies(type, DivisionRule::Exact));
}

} // namespace app
