// The dialog of "页面设置…": what a teacher changes of the sheet's look
// without touching its problems: the problems' numbers, a teacher's copy
// with the answers in red, larger print, the sheet's own title and a date
// line left blank. It stays open beside the window; every finished change
// is announced so that the window binds the problems on screen again.
#pragma once

#include "problems/GenerationSettings.h"
#include "worksheets/SheetOptions.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace app {

class TPageSetupDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPageSetupDialog(QWidget* parent = nullptr);

    // The options of the enabled controls; a disabled control keeps its
    // value but sets nothing.
    worksheets::TSheetOptions Options() const;

    // Enables the controls that apply: no teacher's copy for a
    // decomposition (it has no single answer), no larger print on the
    // top-student sheet (it keeps its density).
    void UpdateApplicable(ProblemType type, bool topStudent);

    QCheckBox* chkNumbers;
    QCheckBox* chkTeacherCopy;
    QComboBox* cbbPrintSize; // 标准, 大, 特大
    QLineEdit* edtTitle;     // empty: the sheet's own heading
    QComboBox* cbbDate;      // printed, or a line to fill in

signals:
    void Changed();

private:
    QString FAnnouncedTitle; // the title when it was last announced
};

} // namespace app
