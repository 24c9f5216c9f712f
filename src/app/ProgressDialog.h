// The dialog of "学习情况…": for a pupil, the sheets done, the share right
// by kind of problem over time as a chart, the ten facts missed most and
// the mistakes book with each fact's step and due date; for a class, a
// table of pupils × kinds coloured by the share right, sortable by any
// column. 导出 CSV writes the gradebook of the pupil or class shown, 导出
// PDF the parents' report (a page per pupil); 错题重练卷 asks the window
// for the pupil's review sheet.
#pragma once

#include "app/Dialogs.h"
#include "records/Progress.h"

#include <QDialog>
#include <optional>
#include <vector>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace app {

class TWindowRecords;

class TProgressDialog : public QDialog {
    Q_OBJECT
public:
    TProgressDialog(TWindowRecords& records, QWidget* parent = nullptr);

    // Reads the pupils and classes from the store and shows `pupil` (the
    // first pupil when none) and their class.
    void Open(const std::optional<records::TPupil>& pupil);

    QTabWidget* Pages; // 学生, 班级
    // The pupil's page.
    QComboBox* cbbPupil;
    QLabel* lblSheets; // sheets done and marked, the period
    QChartView* SharesChartView;
    QTreeWidget* MissedList; // fact, misses
    QTreeWidget* BookList;   // fact, step, due, misses
    QPushButton* btnReviewSheet;
    // The class's page.
    QComboBox* cbbClass;
    QTableWidget* ClassTable; // pupil, then a column per kind
    QPushButton* btnCsv;
    QPushButton* btnPdf;
    QPushButton* btnClose;

    // The pupil's progress shown; none when the store has no pupil.
    const std::optional<records::TPupilProgress>& Shown() const { return FShown; }

    void btnCsvClick();
    void btnPdfClick();

signals:
    // 错题重练卷: the window is to show the pupil's review sheet.
    void ReviewSheetAsked(const records::TPupil& pupil);

private:
    void CreatePupilPage();
    void CreateClassPage();
    void ShowPupil();
    void ShowClass();
    // Shows `chart` (the view owns it) and deletes the one shown before.
    void ShowChart(QChart* chart);
    void FillLists(const records::TPupilProgress& progress);
    // The pupils of the page shown: the pupil, or the class's pupils.
    std::vector<records::TPupil> PupilsShown() const;
    // Asks for a file to write with the save dialog `kind` proposes under
    // `name`; none when cancelled.
    std::optional<QString> ChooseFile(TFileKind kind, const QString& name);

    TWindowRecords& FRecords;
    std::vector<records::TPupil> FPupils;
    QStringList FClasses;
    std::optional<records::TPupilProgress> FShown;
};

// The colour of a cell whose share right is `percent`: green from 90,
// yellow from 70, red below.
QColor ShareColour(int percent);

} // namespace app
