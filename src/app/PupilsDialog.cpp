/*
 * Lists the store's pupils in a two-column tree whose top-level rows follow the order of FPupils,
 * so a row index is also an index into FPupils. Each button handler gets the store through
 * FRecords, which may prompt the user. It makes one change and passes the outcome to Done, which
 * shows or hides the refusal line. On success it rebuilds the list with Refresh and selects the
 * pupil again by id. FChanged keeps the id of the last pupil added or renamed, for the caller to
 * read after the dialog closes.
 */
#include "app/PupilsDialog.h"

#include "app/Application.h"
#include "app/DialogParts.h"
#include "app/PupilChoice.h"
#include "app/WindowRecords.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace app {

TPupilsDialog::TPupilsDialog(TWindowRecords& records, QWidget* parent)
    : QDialog(parent), FRecords(records) {
    setObjectName(QStringLiteral("dlgPupils"));
    setWindowTitle(QStringLiteral("管理学生"));
    auto* layout = new QVBoxLayout(this);
    PupilList = Named(new QTreeWidget(this), "PupilList");
    PupilList->setHeaderLabels({QStringLiteral("姓名"), QStringLiteral("班级")});
    PupilList->setRootIsDecorated(false);
    layout->addWidget(PupilList);
    lblProblem = ProblemLine(this, QStringLiteral("lblProblem"));
    layout->addWidget(lblProblem);
    auto* form = new QFormLayout;
    edtName = Named(new QLineEdit(this), "edtName");
    edtClass = Named(new QLineEdit(this), "edtClass");
    form->addRow(QStringLiteral("姓名："), edtName);
    form->addRow(QStringLiteral("班级："), edtClass);
    layout->addLayout(form);
    auto* row = new QHBoxLayout;
    btnAdd = Named(new QPushButton(QStringLiteral("添加"), this), "btnAdd");
    btnRename = Named(new QPushButton(QStringLiteral("改名"), this), "btnRename");
    btnRemove = Named(new QPushButton(QStringLiteral("删除…"), this), "btnRemove");
    btnClose = Named(new QPushButton(QStringLiteral("关闭"), this), "btnClose");
    for (QPushButton* button : {btnAdd, btnRename, btnRemove})
        row->addWidget(button);
    row->addStretch();
    row->addWidget(btnClose);
    layout->addLayout(row);
    resize(340, 380);

    connect(btnAdd, &QPushButton::clicked, this, &TPupilsDialog::btnAddClick);
    connect(btnRename, &QPushButton::clicked, this, &TPupilsDialog::btnRenameClick);
    connect(btnRemove, &QPushButton::clicked, this, &TPupilsDialog::btnRemoveClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Selecting a row copies its name and class into the edits, so a rename starts from the
    // current name; when no row is selected, the edits keep what was typed.
    connect(PupilList, &QTreeWidget::currentItemChanged, this, [this] {
        if (const std::optional<records::TPupil> pupil = Selected()) {
            edtName->setText(pupil->Name);
            edtClass->setText(pupil->ClassName);
        }
    });
}

void TPupilsDialog::Refresh() {
    PupilList->clear();
    FPupils.clear();
    if (records::TStore* store = FRecords.Store()) {
        // A failed read leaves FPupils empty, so the list shows no rows rather than stale ones.
        if (base::TExpected<std::vector<records::TPupil>> pupils = store->Pupils(); pupils)
            FPupils = std::move(*pupils);
    }
    for (const records::TPupil& pupil : FPupils)
        PupilList->addTopLevelItem(new QTreeWidgetItem({pupil.Name, pupil.ClassName}));
}

std::optional<records::TPupil> TPupilsDialog::Selected() const {
    const int index = PupilList->indexOfTopLevelItem(PupilList->currentItem());
    // With no current item the index is -1, which the first test catches.
    if (index < 0 || index >= static_cast<int>(FPupils.size()))
        return std::nullopt;
    return FPupils[static_cast<std::size_t>(index)];
}

void TPupilsDialog::Select(qint64 id) {
    // When no id matches, no row becomes current, because Refresh cleared the list beforehand.
    for (std::size_t i = 0; i < FPupils.size(); ++i)
        if (FPupils[i].Id == id)
            PupilList->setCurrentItem(PupilList->topLevelItem(static_cast<int>(i)));
}

bool TPupilsDialog::Done(const base::TExpected<void>& change) {
    // On success the text is cleared as well as hidden, so an earlier refusal does not linger.
    lblProblem->setText(change ? QString() : QString::fromStdString(change.Error().Message));
    lblProblem->setVisible(!change);
    return change.Ok();
}

void TPupilsDialog::btnAddClick() {
    records::TStore* store = FRecords.Store();
    if (!store)
        return;
    const base::TExpected<records::TPupil> added =
        store->AddPupil(edtName->text(), edtClass->text());
    // AddPupil returns the new pupil, so its failure is wrapped again as a TExpected<void> to
    // share Done with rename and remove.
    if (!Done(added ? base::TExpected<void>() : base::TExpected<void>(added.Error())))
        return;
    FChanged = added->Id;
    Refresh();
    Select(added->Id);
}

void TPupilsDialog::btnRenameClick() {
    const std::optional<records::TPupil> pupil = Selected();
    records::TStore* store = pupil ? FRecords.Store() : nullptr;
    if (!store)
        return;
    // The pupil is named by its old name and class; only the name is replaced, by the edit's text,
    // and edtClass is not passed.
    if (!Done(store->RenamePupil({pupil->Name, pupil->ClassName}, edtName->text())))
        return;
    FChanged = pupil->Id;
    Refresh();
    Select(pupil->Id);
}

void TPupilsDialog::btnRemoveClick() {
    const std::optional<records::TPupil> pupil = Selected();
    records::TStore* store = pupil ? FRecords.Store() : nullptr;
    if (!store)
        return;
    const base::TExpected<std::vector<records::TSheetSummary>> sheets =
        store->Sheets(pupil->Name, pupil->ClassName);
    // A failed count shows as 0 in the question rather than stopping the removal.
    const int count = sheets ? static_cast<int>(sheets->size()) : 0;
    // The class appears in the question only when the pupil has one.
    if (!ApplicationDialogs().Confirm(
            this, QStringLiteral("删除学生“%1”，连同他的 %2 张练习和全部批改记录吗？")
                      .arg(PupilText(*pupil, !pupil->ClassName.isEmpty()), QString::number(count))))
        return;
    if (Done(store->RemovePupil({pupil->Name, pupil->ClassName})))
        Refresh();
}

} // namespace app
