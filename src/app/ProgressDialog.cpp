/*
 * Builds the progress dialog's two tabs, fills them from the store behind the window's records,
 * and writes CSV and PDF exports. Open reads the pupils once into FPupils and the distinct class
 * names into FClasses. The combo boxes index straight into these lists, so each list must stay
 * parallel to its combo. ShowPupil loads one pupil's progress into FShown, which drives the chart,
 * the two lists, the review button and the pupil-tab exports. ShowClass rebuilds the class table
 * only while its tab is current. PupilsShown uses the current tab to decide which pupils the
 * exports cover.
 */
#include "app/ProgressDialog.h"

#include "app/Application.h"
#include "app/DialogParts.h"
#include "app/Dialogs.h"
#include "app/ProgressChart.h"
#include "app/PupilChoice.h"
#include "app/WindowRecords.h"
#include "app/shuxue.h"
#include "export/Outputs.h"
#include "report/PageSequence.h"
#include "worksheets/ProgressReport.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

namespace app {

namespace {

// The gradebook's header as the window writes it.
const QStringList CsvHeader = {QStringLiteral("学生"), QStringLiteral("班级"),
                               QStringLiteral("日期"), QStringLiteral("卷号"),
                               QStringLiteral("题型"), QStringLiteral("题数"),
                               QStringLiteral("对"),   QStringLiteral("错"),
                               QStringLiteral("未做"), QStringLiteral("得分（%）")};

// A flat list without expand decorations, with columns sized to their contents.
QTreeWidget* List(QWidget* parent, const char* name, const QStringList& header) {
    auto* list = Named(new QTreeWidget(parent), name);
    list->setHeaderLabels(header);
    list->setRootIsDecorated(false);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return list;
}

// The empty class name appears under a caption in the combo and in export file names. FClasses
// keeps the empty string itself, so matching against pupils still works.
QString ClassCaption(const QString& className) {
    return className.isEmpty() ? QStringLiteral("未分班") : className;
}

// A cell of the class table holding a share right: sorted by the number.
QTableWidgetItem* ShareItem(const std::optional<int>& percent) {
    // The cell is not editable. Holding the number as an int in DisplayRole makes sorting numeric
    // (9 before 10) rather than textual. With no percent, the cell stays empty and uncoloured.
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (percent) {
        item->setData(Qt::DisplayRole, *percent);
        item->setBackground(ShareColour(*percent));
        item->setTextAlignment(Qt::AlignCenter);
    }
    return item;
}

} // namespace

QColor ShareColour(int percent) {
    // 90 and above is green, 70 to 89 yellow and below 70 red; for example 89 is yellow and 69 is
    // red.
    if (percent >= 90)
        return {200, 235, 200};
    if (percent >= 70)
        return {255, 240, 180};
    return {250, 200, 200};
}

TProgressDialog::TProgressDialog(TWindowRecords& records, QWidget* parent)
    : QDialog(parent), FRecords(records) {
    setObjectName(QStringLiteral("dlgProgress"));
    setWindowTitle(QStringLiteral("学习情况"));
    auto* layout = new QVBoxLayout(this);
    Pages = Named(new QTabWidget(this), "Pages");
    layout->addWidget(Pages);
    CreatePupilPage();
    CreateClassPage();
    auto* row = new QHBoxLayout;
    btnCsv = Named(new QPushButton(QStringLiteral("导出 CSV"), this), "btnCsv");
    btnPdf = Named(new QPushButton(QStringLiteral("导出 PDF"), this), "btnPdf");
    btnClose = Named(new QPushButton(QStringLiteral("关闭"), this), "btnClose");
    row->addWidget(btnCsv);
    row->addWidget(btnPdf);
    row->addStretch();
    row->addWidget(btnClose);
    layout->addLayout(row);
    resize(760, 620);
    connect(btnCsv, &QPushButton::clicked, this, &TProgressDialog::btnCsvClick);
    connect(btnPdf, &QPushButton::clicked, this, &TProgressDialog::btnPdfClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // The class tab (index 1) is rebuilt each time it is chosen, because Open fills it only when
    // it is already current.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 1)
            ShowClass();
    });
}

void TProgressDialog::CreatePupilPage() {
    auto* page = new QWidget(Pages);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    cbbPupil = Named(new QComboBox(page), "cbbPupil");
    lblSheets = Named(new QLabel(page), "lblSheets");
    btnReviewSheet = Named(new QPushButton(QStringLiteral("错题重练卷"), page), "btnReviewSheet");
    btnReviewSheet->setToolTip(QStringLiteral("把这个学生到期的错题排成一张练习，显示在主窗口"));
    top->addWidget(new QLabel(QStringLiteral("学生："), page));
    top->addWidget(cbbPupil);
    top->addWidget(lblSheets, 1);
    top->addWidget(btnReviewSheet);
    layout->addLayout(top);
    SharesChartView = Named(new QChartView(page), "SharesChartView");
    SharesChartView->setRenderHint(QPainter::Antialiasing);
    SharesChartView->setMinimumHeight(260);
    layout->addWidget(SharesChartView, 1);
    auto* lists = new QSplitter(page);
    MissedList =
        List(lists, "MissedList", {QStringLiteral("错得最多的题目"), QStringLiteral("错的次数")});
    BookList = List(lists, "BookList",
                    {QStringLiteral("错题本"), QStringLiteral("阶段"), QStringLiteral("到期"),
                     QStringLiteral("错的次数")});
    layout->addWidget(lists, 1);
    Pages->addTab(page, QStringLiteral("学生"));
    connect(cbbPupil, &QComboBox::currentIndexChanged, this, &TProgressDialog::ShowPupil);
    connect(btnReviewSheet, &QPushButton::clicked, this, [this] {
        if (FShown)
            emit ReviewSheetAsked(FShown->Pupil);
    });
}

void TProgressDialog::CreateClassPage() {
    auto* page = new QWidget(Pages);
    auto* layout = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    cbbClass = Named(new QComboBox(page), "cbbClass");
    top->addWidget(new QLabel(QStringLiteral("班级："), page));
    top->addWidget(cbbClass);
    top->addStretch();
    layout->addLayout(top);
    ClassTable = Named(new QTableWidget(page), "ClassTable");
    ClassTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ClassTable->verticalHeader()->hide();
    layout->addWidget(ClassTable);
    Pages->addTab(page, QStringLiteral("班级"));
    connect(cbbClass, &QComboBox::currentIndexChanged, this, &TProgressDialog::ShowClass);
}

void TProgressDialog::Open(const std::optional<records::TPupil>& pupil) {
    // Clearing first means a missing store or a failed read leaves both lists empty instead of
    // showing the pupils of an earlier Open.
    FPupils.clear();
    FClasses.clear();
    if (records::TStore* store = FRecords.Store())
        if (base::TExpected<std::vector<records::TPupil>> pupils = store->Pupils(); pupils)
            FPupils = std::move(*pupils);
    // Names held by more than one pupil are collected so that PupilText is told, per pupil,
    // whether its name repeats.
    std::set<QString> names, repeated;
    for (const records::TPupil& each : FPupils)
        if (!names.insert(each.Name).second)
            repeated.insert(each.Name);
    // The blockers keep clear, addItem and setCurrentIndex from calling ShowPupil and ShowClass
    // after every change. Both are called once, explicitly, below.
    const QSignalBlocker quietPupil(cbbPupil);
    const QSignalBlocker quietClass(cbbClass);
    cbbPupil->clear();
    cbbClass->clear();
    // Stays 0 when no pupil is given or the given Id is not found, so the first pupil is shown.
    int chosen = 0;
    for (std::size_t i = 0; i < FPupils.size(); ++i) {
        const records::TPupil& each = FPupils[i];
        cbbPupil->addItem(PupilText(each, repeated.contains(each.Name)));
        if (pupil && each.Id == pupil->Id)
            chosen = static_cast<int>(i);
        // Classes are listed in the order in which their first pupil appears, and each is added to
        // FClasses and cbbClass together, so combo index i is FClasses[i].
        if (!FClasses.contains(each.ClassName)) {
            FClasses << each.ClassName;
            cbbClass->addItem(ClassCaption(each.ClassName));
        }
    }
    // Index -1 leaves the combo with no selection when there are no pupils.
    cbbPupil->setCurrentIndex(FPupils.empty() ? -1 : chosen);
    if (!FPupils.empty())
        cbbClass->setCurrentIndex(static_cast<int>(
            FClasses.indexOf(FPupils[static_cast<std::size_t>(chosen)].ClassName)));
    ShowPupil();
    // The class's table is read when its page is shown.
    if (Pages->currentIndex() == 1)
        ShowClass();
}

void TProgressDialog::ShowPupil() {
    // Resetting first means any early return leaves FShown empty. PupilsShown then returns nothing
    // and the pupil-tab exports do nothing.
    FShown.reset();
    MissedList->clear();
    BookList->clear();
    lblSheets->clear();
    btnReviewSheet->setEnabled(false);
    const int index = cbbPupil->currentIndex();
    records::TStore* store = FRecords.Store();
    if (!store || index < 0 || index >= static_cast<int>(FPupils.size())) {
        // An empty chart replaces the old one, so a stale pupil's chart is not left on view.
        ShowChart(new QChart);
        return;
    }
    base::TExpected<records::TPupilProgress> progress =
        records::PupilProgress(*store, FPupils[static_cast<std::size_t>(index)]);
    if (!progress) {
        ShowFailure(this, progress.Error());
        ShowChart(new QChart);
        return;
    }
    FShown = std::move(*progress);
    const QLocale locale;
    lblSheets->setText(FShown->Sheets.empty()
                           ? QStringLiteral("还没有练习")
                           : QStringLiteral("练习 %1 张，已批改 %2 张（%3 至 %4）")
                                 .arg(FShown->Sheets.size())
                                 .arg(FShown->Marked)
                                 .arg(locale.toString(FShown->First, QLocale::ShortFormat),
                                      locale.toString(FShown->Last, QLocale::ShortFormat)));
    // The chart is built from the weekly shares, with days taken from the store's clock.
    ShowChart(SharesChart(WeeklyShares(*FShown, store->Clock())));
    FillLists(*FShown);
    // The review sheet is only offered when some mistakes book entries are due.
    btnReviewSheet->setEnabled(!FShown->Due.empty());
}

void TProgressDialog::ShowChart(QChart* chart) {
    // The view gives up the chart it showed without deleting it.
    const std::unique_ptr<QChart> previous(SharesChartView->chart());
    SharesChartView->setChart(chart);
}

void TProgressDialog::FillLists(const records::TPupilProgress& progress) {
    // Entries keep the order in which the progress lists them. Problem texts are trimmed for
    // display.
    for (const records::TMissedFact& fact : progress.MostMissed)
        MissedList->addTopLevelItem(
            new QTreeWidgetItem({fact.Problem.trimmed(), QString::number(fact.Misses)}));
    const QLocale locale;
    for (const records::TBookEntry& entry : progress.Book)
        BookList->addTopLevelItem(new QTreeWidgetItem(
            {entry.Problem.trimmed(), QString::number(entry.Step),
             locale.toString(entry.Due, QLocale::ShortFormat), QString::number(entry.Misses)}));
}

void TProgressDialog::ShowClass() {
    // While sorting is on, QTableWidget re-sorts as items are set, which would move rows under the
    // row index used below. Sorting is turned off while filling and back on at the end, where it
    // re-sorts by the chosen column.
    ClassTable->setSortingEnabled(false);
    ClassTable->clear();
    // clear() drops the items and header labels but not the row count, so the rows are removed
    // separately.
    ClassTable->setRowCount(0);
    const int index = cbbClass->currentIndex();
    records::TStore* store = FRecords.Store();
    if (!store || index < 0 || index >= FClasses.size())
        return;
    const QString className = FClasses[index];
    base::TExpected<std::vector<records::TSheetSummary>> sheets =
        store->Sheets(std::nullopt, className);
    if (!sheets) {
        ShowFailure(this, sheets.Error());
        return;
    }
    const std::vector<records::TKindProgress> progress = records::ProgressByKind(*sheets);
    // One column for each distinct kind any pupil of the class has, in ascending order.
    std::vector<int> kinds;
    for (const records::TKindProgress& each : progress)
        if (std::find(kinds.begin(), kinds.end(), each.Kind) == kinds.end())
            kinds.push_back(each.Kind);
    std::sort(kinds.begin(), kinds.end());
    QStringList header{QStringLiteral("学生")};
    for (const int kind : kinds)
        header << QStringLiteral("%1（%）").arg(TForm1::TypeCaption(kind));
    ClassTable->setColumnCount(static_cast<int>(header.size()));
    ClassTable->setHorizontalHeaderLabels(header);
    int row = 0;
    // Rows follow FPupils' order. A pupil of the class with no sheets still gets a row, with empty
    // share cells.
    for (const records::TPupil& pupil : FPupils) {
        if (pupil.ClassName != className)
            continue;
        ClassTable->insertRow(row);
        ClassTable->setItem(row, 0, new QTableWidgetItem(pupil.Name));
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            // Progress is matched by pupil name and kind, with a linear search for each cell.
            const auto found = std::find_if(progress.begin(), progress.end(), [&](const auto& p) {
                return p.Pupil == pupil.Name && p.Kind == kinds[k];
            });
            ClassTable->setItem(row, static_cast<int>(k) + 1,
                                ShareItem(found == progress.end()
                                              ? std::nullopt
                                              : records::ScorePercent(found->Tally)));
        }
        ++row;
    }
    ClassTable->setSortingEnabled(true);
    ClassTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}

std::vector<records::TPupil> TProgressDialog::PupilsShown() const {
    // On the pupil tab, only the shown pupil counts, or nobody when loading failed.
    if (Pages->currentIndex() == 0)
        return FShown ? std::vector<records::TPupil>{FShown->Pupil}
                      : std::vector<records::TPupil>{};
    const int index = cbbClass->currentIndex();
    std::vector<records::TPupil> pupils;
    for (const records::TPupil& pupil : FPupils)
        if (index >= 0 && index < FClasses.size() && pupil.ClassName == FClasses[index])
            pupils.push_back(pupil);
    return pupils;
}

std::optional<QString> TProgressDialog::ChooseFile(TFileKind kind, const QString& name) {
    TSaveDialog dialog;
    const bool csv = kind == TFileKind::fkCsv;
    dialog.Filter = FileFilter(kind);
    dialog.Title = csv ? QStringLiteral("导出 CSV 文件") : QStringLiteral("导出 PDF 文件");
    dialog.FileName = name;
    dialog.OverwritePrompt = true;
    if (!dialog.Execute(this))
        return std::nullopt;
    const QString extension = csv ? QStringLiteral(".csv") : QStringLiteral(".pdf");
    // The extension is added when missing. The check is case-sensitive, so "a.CSV" becomes
    // "a.CSV.csv".
    return dialog.FileName.endsWith(extension) ? dialog.FileName : dialog.FileName + extension;
}

void TProgressDialog::btnCsvClick() {
    const std::vector<records::TPupil> pupils = PupilsShown();
    records::TStore* store = FRecords.Store();
    if (pupils.empty() || !store)
        return;
    // The tab decides both the suggested file name and which sheets go into the gradebook.
    const bool one = Pages->currentIndex() == 0;
    const std::optional<QString> path = ChooseFile(
        TFileKind::fkCsv, (one ? pupils.front().Name : ClassCaption(pupils.front().ClassName)) +
                              QStringLiteral("成绩"));
    if (!path)
        return;
    base::TExpected<std::vector<records::TSheetSummary>> sheets =
        one ? store->Sheets(pupils.front().Name, pupils.front().ClassName)
            : store->Sheets(std::nullopt, pupils.front().ClassName);
    if (!sheets) {
        ShowFailure(this, sheets.Error());
        return;
    }
    const QByteArray csv =
        records::GradebookCsv(records::Gradebook(std::move(*sheets)), store->Clock(), CsvHeader);
    // QSaveFile only replaces the target at commit, so a failed or short write leaves an existing
    // file unchanged. Any of the three steps failing is reported with the native path and the
    // file's error text.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
        ShowFailure(this,
                    base::Failure(base::TFailureCode::fcWrite,
                                  QStringLiteral("无法写入 %1：%2")
                                      .arg(QDir::toNativeSeparators(*path), file.errorString())
                                      .toStdString(),
                                  path->toStdString()));
}

void TProgressDialog::btnPdfClick() {
    const std::vector<records::TPupil> pupils = PupilsShown();
    records::TStore* store = FRecords.Store();
    if (pupils.empty() || !store)
        return;
    const std::optional<QString> path = ChooseFile(
        TFileKind::fkPdf, (Pages->currentIndex() == 0 ? pupils.front().Name
                                                      : ClassCaption(pupils.front().ClassName)) +
                              QStringLiteral("学习情况"));
    if (!path)
        return;
    std::vector<worksheets::TProgressReport> reports;
    // One pupil whose progress cannot be read stops the whole export before anything is written.
    for (const records::TPupil& pupil : pupils) {
        const base::TExpected<records::TPupilProgress> progress =
            records::PupilProgress(*store, pupil);
        if (!progress) {
            ShowFailure(this, progress.Error());
            return;
        }
        // Each report is dated with today's date from the store's clock.
        reports.push_back(worksheets::ProgressReportOf(*progress, store->Clock().Today()));
    }
    // One page sequence is built over all the reports, a page per pupil, and written as a PDF
    // only.
    const report::TPreparedPages pages = worksheets::ProgressPages(reports, QLocale());
    report::TPreparedPagesSequence sequence(pages);
    docx::TOutputTargets targets;
    targets.Document.Name = QStringLiteral("学习情况报告");
    targets.Pdf = *path;
    if (const base::TExpected<void> written = docx::WriteOutputs(sequence, targets); !written)
        ShowFailure(this, written.Error());
}

} // namespace app
