// The dialog of "管理学生…": the store's pupils with their classes; a pupil
// is added (name and class), renamed, or removed with their sheets and
// marks after the user confirms. A refusal (a name taken, an empty name)
// shows in a line under the list.
#pragma once

#include "records/SheetRecord.h"

#include <QDialog>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace app {

class TWindowRecords;

class TPupilsDialog : public QDialog {
    Q_OBJECT
public:
    TPupilsDialog(TWindowRecords& records, QWidget* parent = nullptr);

    QTreeWidget* PupilList; // name, class
    QLineEdit* edtName;
    QLineEdit* edtClass;
    QLabel* lblProblem;
    QPushButton* btnAdd;
    QPushButton* btnRename;
    QPushButton* btnRemove;
    QPushButton* btnClose;

    // Reads the pupils from the store into the list.
    void Refresh();
    // The pupil selected in the list.
    std::optional<records::TPupil> Selected() const;
    // The pupil the last change added or renamed (to choose in the window).
    std::optional<qint64> Changed() const { return FChanged; }

    void btnAddClick();
    void btnRenameClick();
    void btnRemoveClick();

private:
    // Shows a refusal under the list; true when there was none.
    bool Done(const base::TExpected<void>& change);
    void Select(qint64 id);

    TWindowRecords& FRecords;
    std::vector<records::TPupil> FPupils;
    std::optional<qint64> FChanged;
};

} // namespace app
