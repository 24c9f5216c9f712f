// The dialog of "全班出题…": a class list pasted or loaded from a file, PDF
// or Word, with or without the answer booklet, and a save that writes a
// version of the worksheet for every pupil into one file, with progress over
// all pupils and a cancel that leaves nothing written. A refused list or
// setting is shown in a line under the list, not in a box.
#pragma once

#include "app/Dialogs.h"
#include "records/SheetRecord.h"
#include "worksheets/GenerateJob.h"

#include <QDialog>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace app {

class TWindowRecords;

class TClassSetDialog : public QDialog {
    Q_OBJECT
public:
    explicit TClassSetDialog(QWidget* parent = nullptr);

    // The window's settings at the moment of saving.
    std::function<worksheets::TGenerateRequest()> Settings;
    // The file-open dialog of "读取名单…": the chosen file, or an empty
    // name when cancelled. Tests replace it; the default is the system's,
    // opened at ListFile.
    std::function<QString(QWidget*)> ChooseListFile;
    // The class list read last (the window keeps it between runs).
    QString ListFile;
    // Where every pupil's sheet is recorded once the file is written whole,
    // in the class named by the list file's base name; none: not recorded.
    TWindowRecords* Records = nullptr;

    // Offers the answer booklet when the type has answers, checked when
    // `checked`.
    void SetAnswersAllowed(bool allowed, bool checked);

    QPlainTextEdit* edtNames; // one name a line
    // Under the list: why the list or the settings were refused; hidden
    // while there is nothing to say.
    QLabel* lblProblem;
    QPushButton* btnLoad; // "读取名单…"
    QRadioButton* rbPdf;
    QRadioButton* rbDocx;
    QCheckBox* chkAnswers; // the answer booklet after all the sheets
    QCheckBox* chkRecord;  // record every pupil's sheet (checked)
    QPushButton* btnSave;
    TSaveDialog dlgSave;

    // Reads a list file into the box; a refused file is shown in a box and
    // leaves the box as it was.
    void btnLoadClick();
    // Checks the list, asks for the file, draws and writes the class set.
    void btnSaveClick();

private:
    // Shows the problem under the list; an empty text hides the line.
    void ShowProblem(const QString& message);
    // Records the pupils' sheets of a class set written whole; a failure
    // is said in a box (the file stays written).
    void RecordClass(const std::vector<records::TNewSheet>& sheets);

signals:
    // A class set was written whole to this file.
    void Saved(const QString& fileName);
};

} // namespace app
