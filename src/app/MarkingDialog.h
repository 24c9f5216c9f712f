// The dialog of "批改…": a sheet opened by its code or from the chosen
// pupil's sheets (date, code, kind, count, score when marked; newest
// first), its pages shown from the stored problems (never drawn again), and
// marked by clicks on the problems: a first click marks one wrong (a red ✗
// over its cell), a second 未做, a third clears it; the arrow keys move
// between the problems and Space does what a click does. 全对 clears every
// mark, 保存 stores the marking (earlier ones stay as history), 取消 leaves
// the sheet as it was.
#pragma once

#include "records/SheetRecord.h"
#include "worksheets/Worksheets.h"

#include <QDialog>
#include <QRectF>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace app {

class TPreview;
class TWindowRecords;

class TMarkingDialog : public QDialog {
    Q_OBJECT
public:
    TMarkingDialog(TWindowRecords& records, QWidget* parent = nullptr);
    ~TMarkingDialog() override;

    // Closes the sheet open and lists the pupil's sheets (none: the list
    // stays empty).
    void SetPupil(const std::optional<records::TPupil>& pupil);
    // Opens the sheet with this code; false (the reason under the code)
    // when the store does not know it.
    bool OpenSheet(const QString& code);

    // The marks as they stand, by number - 1; the sheet's count of them.
    const std::vector<records::TResult>& Results() const { return FResults; }
    // The problem the keys act on (from 0), -1 when no sheet is open.
    int Current() const { return FCurrent; }
    // Where problem `index` (from 0) lies: its page and its cell on the
    // paper, in page units.
    std::pair<int, QRectF> CellOf(int index) const;

    QLineEdit* edtCode;
    QPushButton* btnOpen;     // "打开"
    QTreeWidget* SheetList;   // the pupil's sheets
    QLabel* lblProblem;       // why a code could not be opened
    TPreview* prvwMarks;      // the sheet's pages with the marks
    QLabel* lblTally;         // the marks so far
    QPushButton* btnAllRight; // "全对"
    QPushButton* btnSave;     // "保存"
    QPushButton* btnCancel;   // "取消"

    void btnOpenClick();
    void btnAllRightClick();
    void btnSaveClick();

signals:
    // A marking was saved: the sheet's code and its tally.
    void Saved(const QString& code, const records::TTally& tally);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    // Binds the stored problems to their worksheet and shows its pages.
    void ShowSheet();
    // Finds each problem's cell on the prepared pages.
    void LocateCells(const report::TPreparedPages& pages, int capacity);
    // Right -> wrong -> blank -> right.
    void Cycle(int index);
    void MoveCurrent(int key);
    void PaintMarks(QPainter& painter, int page, double scale, QPointF origin) const;
    void UpdateTally();

    TWindowRecords& FRecords;
    std::unique_ptr<worksheets::TWorksheets> FSheets;
    std::optional<records::TStoredSheet> FSheet;
    std::vector<records::TResult> FResults;
    std::vector<std::pair<int, QRectF>> FCells; // by problem
    std::vector<QString> FListed;               // the codes of SheetList' rows
    int FCurrent = -1;
    int FColumns = 1; // problems in a row of the grid
};

} // namespace app
