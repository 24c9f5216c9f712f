#include "app/ConditionsDialog.h"

#include "problems/Difficulty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace app {

TConditionsDialog::TConditionsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlgConditions"));
    setWindowTitle(QStringLiteral("更多设置"));
    auto* layout = new QFormLayout(this);

    cbbRegroup = new QComboBox(this);
    cbbRegroup->setObjectName(QStringLiteral("cbbRegroup"));
    cbbRegroup->addItems({QStringLiteral("不限"), QStringLiteral("不进位、不退位"),
                          QStringLiteral("每步都进位或退位")});
    layout->addRow(QStringLiteral("进位/退位："), cbbRegroup);

    chkMaxResult = new QCheckBox(QStringLiteral("结果不超过"), this);
    chkMaxResult->setObjectName(QStringLiteral("chkMaxResult"));
    edtMaxResult = new QLineEdit(QStringLiteral("20"), this);
    edtMaxResult->setObjectName(QStringLiteral("edtMaxResult"));
    edtMaxResult->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,10}")), edtMaxResult));
    edtMaxResult->setEnabled(false);
    layout->addRow(chkMaxResult, edtMaxResult);

    cbbDivision = new QComboBox(this);
    cbbDivision->setObjectName(QStringLiteral("cbbDivision"));
    cbbDivision->addItems(
        {QStringLiteral("不限"), QStringLiteral("整除"), QStringLiteral("有余数除法")});
    layout->addRow(QStringLiteral("除法："), cbbDivision);

    chkUnique = new QCheckBox(QStringLiteral("题目不重复"), this);
    chkUnique->setObjectName(QStringLiteral("chkUnique"));
    layout->addRow(chkUnique);

    connect(cbbRegroup, &QComboBox::currentIndexChanged, this, &TConditionsDialog::Changed);
    connect(cbbDivision, &QComboBox::currentIndexChanged, this, &TConditionsDialog::Changed);
    connect(chkUnique, &QCheckBox::toggled, this, &TConditionsDialog::Changed);
    connect(chkMaxResult, &QCheckBox::toggled, this, [this](bool on) {
        edtMaxResult->setEnabled(on && chkMaxResult->isEnabled());
        emit Changed();
    });
    connect(edtMaxResult, &QLineEdit::textChanged, this, [this] {
        if (chkMaxResult->isChecked())
            emit Changed();
    });
}

Difficulty TConditionsDialog::Conditions() const {
    Difficulty conditions;
    if (cbbRegroup->isEnabled())
        conditions.regroup = static_cast<Regroup>(cbbRegroup->currentIndex());
    bool ok = false;
    const qlonglong bound = edtMaxResult->text().toLongLong(&ok);
    if (chkMaxResult->isEnabled() && chkMaxResult->isChecked() && ok)
        conditions.maxResult = bound;
    if (cbbDivision->isEnabled())
        conditions.division = static_cast<DivisionRule>(cbbDivision->currentIndex());
    conditions.unique = chkUnique->isChecked();
    return conditions;
}

void TConditionsDialog::UpdateApplicable(ProblemType type, bool decimals) {
    cbbRegroup->setEnabled(RegroupApplies(type));
    chkMaxResult->setEnabled(MaxResultApplies(type));
    edtMaxResult->setEnabled(MaxResultApplies(type) && chkMaxResult->isChecked());
    cbbDivision->setEnabled(!decimals && DivisionApplies(type, DivisionRule::Exact));
}

} // namespace app
