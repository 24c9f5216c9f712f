// The dialog of "更多设置…": the four conditions a teacher sets on the
// problems (carrying and borrowing, a bound on results, division, no
// repeats). It stays open beside the window; every finished change is
// announced so that the window draws again, and what stops a change from
// being drawn is shown in a line under the control, not in a box.
#pragma once

#include "problems/GenerationSettings.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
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

    // Shows why the last change could not be drawn in the line under the
    // control changed last; an empty text clears every line.
    void ShowProblem(const QString& message);
    // The line that shows a problem, or nullptr when none is shown.
    QLabel* ProblemLine() const;

    QComboBox* cbbRegroup;
    QCheckBox* chkMaxResult;
    QLineEdit* edtMaxResult;
    QComboBox* cbbDivision;
    QCheckBox* chkUnique;

signals:
    void Changed();

private:
    // The rows of the dialog, each with its line for problems.
    enum TRow { roRegroup, roMaxResult, roDivision, roUnique, roCount };

    // A finished change of a row: announced, or kept back with its problem
    // shown when the bound is no number.
    void RowChanged(TRow row);

    std::array<QLabel*, roCount> FProblemLines{};
    TRow FChangedRow = roRegroup;
    QString FAnnouncedBound; // the bound's text when it was last announced
};

} // namespace app
