// The 学生 choice of the window: "不记录" first, then the store's pupils
// (a name in more than one class shows its class), then "管理学生…". The
// pupils are read from the store when the list opens, so that the store
// opens only once the user asks for it.
#pragma once

#include "records/SheetRecord.h"

#include <QComboBox>
#include <optional>
#include <vector>

namespace app {

class TWindowRecords;

class TPupilChoice : public QComboBox {
    Q_OBJECT
public:
    explicit TPupilChoice(QWidget* parent = nullptr);

    void SetRecords(TWindowRecords* records) { FRecords = records; }

    // The pupil chosen; none for "不记录".
    std::optional<records::TPupil> Chosen() const;
    // Reads the pupils from the store again, keeping the one chosen when
    // they are still there ("不记录" otherwise).
    void Refresh();
    // Chooses the pupil with this id; "不记录" when there is none.
    void Choose(qint64 id);

    void showPopup() override;

signals:
    // The user picked a pupil or "不记录".
    void PupilChanged();
    // The user picked "管理学生…"; the choice is back on the pupil before.
    void ManageAsked();

private:
    // Lists `pupils` between the first and the last item.
    void Fill(const std::vector<records::TPupil>& pupils);
    void Activated(int index);

    TWindowRecords* FRecords = nullptr;
    std::vector<records::TPupil> FPupils; // items 1 to n
    int FLast = 0;                        // the item chosen before
};

// The text of a pupil in the choice: the name, with the class after it when
// `withClass`.
QString PupilText(const records::TPupil& pupil, bool withClass);

} // namespace app
