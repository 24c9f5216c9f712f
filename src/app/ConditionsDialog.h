// The dialog of "更多设置…": the four conditions a teacher sets on the
// problems (carrying and borrowing, a bound on results, division, no
// repeats). It stays open beside the window; every change is announced so
// that the window draws again. Nothing is kept between runs of the program.
#pragma once

#include "problems/GenerationSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace app {

class TConditionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TConditionsDialog(QWidget* parent = nullptr);

    // The conditions of the enabled controls; a disabled control keeps its
    // value but sets no condition. An empty bound sets none either.
    Difficulty Conditions() const;

    // Enables the controls that apply to the type and decimals, keeping
    // every value.
    void UpdateApplicable(ProblemType type, bool decimals);

    QComboBox* cbbRegroup;
    QCheckBox* chkMaxResult;
    QLineEdit* edtMaxResult;
    QComboBox* cbbDivision;
    QCheckBox* chkUnique;

signals:
    void Changed();
};

} // namespace app
