/*
 * Shows a stored worksheet's pages and lets the user mark each problem right, wrong or blank, then
 * saves that marking to the records store. SetPupil lists a pupil's sheets, and a code from the
 * list or the edit goes to OpenSheet. OpenSheet seeds the marks, ShowSheet binds the problems into
 * a worksheet and prepares its pages, and LocateCells finds each problem's cell on them. FResults
 * and FCells share one index, the problem's number minus one, and FCurrent points into both.
 * Clicks and keys reach eventFilter, which calls Cycle or MoveCurrent; PaintMarks draws over every
 * page the preview paints.
 */
#include "app/MarkingDialog.h"

#include "app/Application.h"
#include "app/DialogParts.h"
#include "app/Preview.h"
#include "app/WindowRecords.h"
#include "app/shuxue.h"
#include "report/PagePainter.h"
#include "worksheets/GenerateJob.h"
#include "worksheets/ObjectNames.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace app {

namespace {

using records::TResult;

const QColor MarkRed(220, 0, 0);
const QColor CurrentBlue(0, 90, 200);
constexpr double MarkSide = 32; // the most a mark takes, page units

// Where a cell's mark goes: a square at the right of the cell, as high as
// a problem's line.
QRectF MarkPlace(const QRectF& cell) {
    // A 200 by 50 cell gets side min(160, 40, 32) = 32, set 9 units below the cell's top (half of
    // min(50, 64) - 32) and 6 units in from its right edge. A cell 30 high gets side 24, 3 below
    // the top.
    const double side = std::min({cell.width() * 0.8, cell.height() * 0.8, MarkSide});
    const double top = cell.top() + (std::min(cell.height(), 2 * side) - side) / 2;
    return {cell.right() - side - 6, top, side, side};
}

QString ScoreText(const records::TTally& tally) {
    // The total counts every state, so 18 right, 1 wrong and 1 blank gives "18 / 20".
    return QStringLiteral("%1 / %2").arg(tally.Right).arg(tally.Right + tally.Wrong + tally.Blank);
}

} // namespace

TMarkingDialog::TMarkingDialog(TWindowRecords& records, QWidget* parent)
    : QDialog(parent), FRecords(records), FSheets(std::make_unique<worksheets::TWorksheets>()) {
    setObjectName(QStringLiteral("dlgMarking"));
    setWindowTitle(QStringLiteral("批改"));
    CreateControls();
    // The page is painted first, so the marks land on top of it; scale and origin map page units
    // to the viewport for both calls.
    prvwMarks->SetPagePainter([this](QPainter& painter, int index,
                                     const report::TPreparedPage& page, double scale,
                                     QPointF origin) {
        report::PaintPage(painter, page, scale, scale, origin, report::vsPreview);
        PaintMarks(painter, index, scale, origin);
    });
    // Key presses arrive at the preview itself and mouse presses at its viewport, so both are
    // watched and eventFilter tells them apart by the watched object.
    prvwMarks->installEventFilter(this);
    prvwMarks->viewport()->installEventFilter(this);
    connect(btnOpen, &QPushButton::clicked, this, &TMarkingDialog::btnOpenClick);
    connect(edtCode, &QLineEdit::returnPressed, this, &TMarkingDialog::btnOpenClick);
    connect(btnAllRight, &QPushButton::clicked, this, &TMarkingDialog::btnAllRightClick);
    connect(btnSave, &QPushButton::clicked, this, &TMarkingDialog::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // FListed is filled in the same loop as the tree's rows, so a row number indexes it directly.
    // The range check covers the -1 that a cleared list gives.
    connect(SheetList, &QTreeWidget::currentItemChanged, this, [this] {
        const int row = SheetList->indexOfTopLevelItem(SheetList->currentItem());
        if (row >= 0 && row < static_cast<int>(FListed.size()))
            edtCode->setText(FListed[static_cast<std::size_t>(row)]);
    });
    // By the time of a double click, the selection has already copied the row's code into edtCode.
    connect(SheetList, &QTreeWidget::itemDoubleClicked, this, &TMarkingDialog::btnOpenClick);
    // With no sheet open, this disables 全对 and 保存 and shows the prompt.
    UpdateTally();
}

TMarkingDialog::~TMarkingDialog() {
    prvwMarks->Clear(); // before the pages it shows go
}

void TMarkingDialog::CreateControls() {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(new QLabel(QStringLiteral("卷号："), this));
    edtCode = Named(new QLineEdit(this), "edtCode");
    edtCode->setMaxLength(12);
    codeRow->addWidget(edtCode);
    btnOpen = Named(new QPushButton(QStringLiteral("打开"), this), "btnOpen");
    codeRow->addWidget(btnOpen);
    left->addLayout(codeRow);
    lblProblem = ProblemLine(this, QStringLiteral("lblProblem"));
    left->addWidget(lblProblem);
    SheetList = Named(new QTreeWidget(this), "SheetList");
    SheetList->setHeaderLabels({QStringLiteral("日期"), QStringLiteral("卷号"),
                                QStringLiteral("类型"), QStringLiteral("题数"),
                                QStringLiteral("得分")});
    SheetList->setRootIsDecorated(false);
    left->addWidget(SheetList, 1);
    lblTally = Named(new QLabel(this), "lblTally");
    lblTally->setWordWrap(true);
    left->addWidget(lblTally);
    auto* buttons = new QHBoxLayout;
    btnAllRight = Named(new QPushButton(QStringLiteral("全对"), this), "btnAllRight");
    btnSave = Named(new QPushButton(QStringLiteral("保存"), this), "btnSave");
    btnCancel = Named(new QPushButton(QStringLiteral("取消"), this), "btnCancel");
    for (QPushButton* button : {btnAllRight, btnSave, btnCancel})
        buttons->addWidget(button);
    left->addLayout(buttons);
    layout->addLayout(left);
    prvwMarks = Named(new TPreview(this), "prvwMarks");
    layout->addWidget(prvwMarks, 1);
    resize(1000, 720);
}

void TMarkingDialog::SetPupil(const std::optional<records::TPupil>& pupil) {
    // A fresh start: no sheet open.
    prvwMarks->Clear();
    FSheet.reset();
    FResults.clear();
    FCells.clear();
    FCurrent = -1;
    edtCode->clear();
    lblProblem->hide();
    UpdateTally();
    SheetList->clear();
    FListed.clear();
    // Without a pupil or a store, the dialog stays reset with an empty list.
    records::TStore* store = pupil ? FRecords.Store() : nullptr;
    if (!store)
        return;
    const base::TExpected<std::vector<records::TSheetSummary>> sheets =
        store->Sheets(pupil->Name, pupil->ClassName);
    if (!sheets) {
        ShowFailure(this, sheets.Error());
        return;
    }
    for (const records::TSheetSummary& sheet : *sheets) {
        SheetList->addTopLevelItem(new QTreeWidgetItem(
            {sheet.Made.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), sheet.Code,
             TForm1::TypeCaption(sheet.Kind), QString::number(sheet.Count),
             sheet.Score ? ScoreText(*sheet.Score) : QString()}));
        FListed.push_back(sheet.Code);
    }
    for (int column = 0; column < SheetList->columnCount(); ++column)
        SheetList->resizeColumnToContents(column);
}

void TMarkingDialog::btnOpenClick() {
    OpenSheet(edtCode->text());
}

bool TMarkingDialog::OpenSheet(const QString& code) {
    records::TStore* store = FRecords.Store();
    if (!store)
        return false;
    // When the lookup fails, the message shows under the code, and FSheet keeps whatever sheet was
    // open before.
    base::TExpected<records::TStoredSheet> sheet = store->Sheet(code.trimmed());
    lblProblem->setVisible(!sheet);
    if (!sheet) {
        lblProblem->setText(QString::fromStdString(sheet.Error().Message));
        return false;
    }
    FSheet = std::move(*sheet);
    edtCode->setText(FSheet->Summary.Code);
    // Marking again starts from the marks saved last.
    FResults = FSheet->Markings.empty()
                   ? std::vector<TResult>(FSheet->Items.size(), TResult::rsRight)
                   : FSheet->Markings.back().Results;
    FResults.resize(FSheet->Items.size(), TResult::rsRight);
    // A sheet with no items leaves FCurrent at -1, so the keys do nothing.
    FCurrent = FResults.empty() ? -1 : 0;
    ShowSheet();
    UpdateTally();
    prvwMarks->setFocus();
    return true;
}

void TMarkingDialog::ShowSheet() {
    // The preview lets go of its old pages before FSheets binds and prepares new ones.
    prvwMarks->Clear();
    const TProblemSet set = records::ProblemSetOfSheet(*FSheet);
    worksheets::TSheetOptions options;
    options.Title = FSheet->Settings.value(QStringLiteral("title")).toString();
    options.BlankDate = FSheet->Settings.value(QStringLiteral("noDate")).toBool();
    options.Numbers = true;
    options.Code = FSheet->Summary.Code;
    // An unknown print-size word falls back to psNormal.
    options.PrintSize =
        worksheets::PrintSizeOfWord(
            FSheet->Settings.value(QStringLiteral("printSize")).toString().toStdString())
            .value_or(worksheets::TPrintSize::psNormal);
    const worksheets::TBinding binding =
        worksheets::BindProblemSet(*FSheets, set, worksheets::TAnswerPlacement::apApart, options);
    report::TReport& sheet = FSheets->Worksheet(binding.Worksheet);
    // The footer shows the day the sheet was made, as printed.
    sheet.Now = [made = FSheet->Summary.Made] { return made.toLocalTime(); };
    sheet.PrepareReport();
    // Cells are located before the pages are handed to the preview, so PaintMarks finds FCells
    // filled.
    LocateCells(sheet.PreparedPages(), binding.Capacity);
    prvwMarks->ShowPages(&sheet.PreparedPages());
    prvwMarks->FitPageWidth();
}

void TMarkingDialog::LocateCells(const report::TPreparedPages& pages, int capacity) {
    FCells.clear();
    const int count = static_cast<int>(FResults.size());
    // Each page holds `capacity` problems, and cell names count from 1 on every page. With 25
    // problems and a capacity of 20, page 0 gives cells 1 to 20 and page 1 gives cells 1 to 5.
    for (int pageIndex = 0; pageIndex * capacity < count; ++pageIndex) {
        const std::unique_ptr<report::TPreparedPage> page = pages.Page(pageIndex);
        // A missing page ends the walk; the resize below fills in the problems it left out.
        if (!page)
            break;
        // Objects are placed from the printable area's corner.
        const QPointF corner(page->LeftMargin * report::UnitsPerMm - page->Left,
                             page->TopMargin * report::UnitsPerMm - page->Top);
        for (int k = 1; k <= capacity && pageIndex * capacity + k <= count; ++k) {
            const report::TView* cell = page->FindObject(worksheets::TableCellName(k));
            // A cell the page lacks gets an empty rectangle, which contains no point and so can
            // never be clicked.
            const QRectF place =
                cell ? QRectF(corner.x() + cell->GetAbsLeft(), corner.y() + cell->GetAbsTop(),
                              cell->Width, cell->Height)
                     : QRectF();
            FCells.emplace_back(pageIndex, place);
        }
    }
    // One entry per result keeps every index into FCells in range.
    FCells.resize(FResults.size(), {0, QRectF()});
    // The problems in a row: those level with the first.
    FColumns = static_cast<int>(
        std::count_if(FCells.begin(), FCells.end(), [&](const std::pair<int, QRectF>& cell) {
            return cell.first == 0 && cell.second.top() == FCells.front().second.top();
        }));
    // At least 1, so an up or down step is never 0.
    FColumns = std::max(FColumns, 1);
}

std::pair<int, QRectF> TMarkingDialog::CellOf(int index) const {
    // An index outside the cells gives page -1 and an empty rectangle.
    if (index < 0 || index >= static_cast<int>(FCells.size()))
        return {-1, QRectF()};
    return FCells[static_cast<std::size_t>(index)];
}

void TMarkingDialog::Cycle(int index) {
    TResult& result = FResults[static_cast<std::size_t>(index)];
    result = result == TResult::rsRight   ? TResult::rsWrong
             : result == TResult::rsWrong ? TResult::rsBlank
                                          : TResult::rsRight;
    FCurrent = index;
    UpdateTally();
    prvwMarks->viewport()->update();
}

void TMarkingDialog::MoveCurrent(int key) {
    if (FCurrent < 0)
        return;
    // Down is the fallback; eventFilter only passes the four arrow keys.
    const int step = key == Qt::Key_Left    ? -1
                     : key == Qt::Key_Right ? 1
                     : key == Qt::Key_Up    ? -FColumns
                                            : FColumns;
    // With 20 problems, 4 per row and current 18, Down gives 22, which is clamped to 19.
    FCurrent = std::clamp(FCurrent + step, 0, static_cast<int>(FResults.size()) - 1);
    const int page = CellOf(FCurrent).first;
    // The preview scrolls only when the current problem moves onto another page.
    if (page != prvwMarks->CurrentPage())
        prvwMarks->ScrollToPage(page);
    prvwMarks->viewport()->update();
}

bool TMarkingDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == prvwMarks->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // PaperPointAt gives the page and the point on its paper, or nothing off the pages. The
        // first cell on that page holding the point is cycled.
        const auto at = prvwMarks->PaperPointAt(mouse->position().toPoint());
        for (int i = 0;
             at && mouse->button() == Qt::LeftButton && i < static_cast<int>(FCells.size()); ++i)
            if (FCells[static_cast<std::size_t>(i)].first == at->first &&
                FCells[static_cast<std::size_t>(i)].second.contains(at->second)) {
                Cycle(i);
                prvwMarks->setFocus();
                return true;
            }
        // Presses outside every cell go on to the viewport.
        return false;
    }
    // Keys act only while a sheet with problems is open; any other key goes on to the default
    // handling.
    if (watched == prvwMarks && event->type() == QEvent::KeyPress && FCurrent >= 0) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space) {
            Cycle(FCurrent);
            return true;
        }
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up ||
            key == Qt::Key_Down) {
            MoveCurrent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TMarkingDialog::PaintMarks(QPainter& painter, int page, double scale, QPointF origin) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps page units to the viewport: origin plus each coordinate times scale.
    const auto device = [&](const QRectF& rect) {
        return QRectF(origin + rect.topLeft() * scale, rect.size() * scale);
    };
    for (std::size_t i = 0; i < FCells.size(); ++i) {
        if (FCells[i].first != page)
            continue;
        const QRectF mark = device(MarkPlace(FCells[i].second));
        if (FResults[i] == TResult::rsWrong) {
            // The cross's width follows the zoom but never drops below 1.5.
            painter.setPen(QPen(MarkRed, std::max(1.5, 3 * scale), Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(mark.topLeft(), mark.bottomRight());
            painter.drawLine(mark.topRight(), mark.bottomLeft());
        } else if (FResults[i] == TResult::rsBlank) {
            QFont font = painter.font();
            // The text's height is 60% of the mark's, at least 6 pixels. The rectangle is widened
            // leftward by one mark width, so text aligned to the mark's right edge can run to the
            // left of it.
            font.setPixelSize(std::max(6, static_cast<int>(mark.height() * 0.6)));
            painter.setFont(font);
            painter.setPen(MarkRed);
            painter.drawText(mark.adjusted(-mark.width(), 0, 0, 0),
                             Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("未做"));
        }
        // The current problem gets a dashed frame 2 pixels inside its whole cell, whatever its
        // mark.
        if (static_cast<int>(i) == FCurrent) {
            painter.setPen(QPen(CurrentBlue, 2, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(device(FCells[i].second).adjusted(2, 2, -2, -2));
        }
    }
    // Restoring the painter keeps the pen, font and hints from reaching later page painting.
    painter.restore();
}

void TMarkingDialog::UpdateTally() {
    const bool open = FSheet.has_value();
    for (QPushButton* button : {btnAllRight, btnSave})
        button->setEnabled(open);
    if (!open) {
        lblTally->setText(QStringLiteral("输入卷号，或在列表中选一张练习。"));
        return;
    }
    const auto wrong = std::count(FResults.begin(), FResults.end(), TResult::rsWrong);
    const auto blank = std::count(FResults.begin(), FResults.end(), TResult::rsBlank);
    lblTally->setText(QStringLiteral("%1 的练习，卷号 %2：错 %3 题，未做 %4 题。\n"
                                     "点题目标错，再点标“未做”，第三次清除；也可用方向键和空格。")
                          .arg(FSheet->Summary.Pupil, FSheet->Summary.Code)
                          .arg(wrong)
                          .arg(blank));
}

void TMarkingDialog::btnAllRightClick() {
    // Changes only the marks in memory; nothing is stored until 保存.
    std::fill(FResults.begin(), FResults.end(), TResult::rsRight);
    UpdateTally();
    prvwMarks->viewport()->update();
}

void TMarkingDialog::btnSaveClick() {
    records::TStore* store = FSheet ? FRecords.Store() : nullptr;
    if (!store)
        return;
    const base::TExpected<records::TTally> tally =
        store->Mark(FSheet->Summary.Code, FResults, QDateTime::currentDateTimeUtc());
    if (!tally) {
        ShowFailure(this, tally.Error());
        return;
    }
    // Saved is emitted before accept closes the dialog.
    emit Saved(FSheet->Summary.Code, *tally);
    accept();
}

} // namespace app
