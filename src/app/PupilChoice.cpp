/*
 * A combo box whose items are "不记录", then one item for each pupil in FPupils, then "管理学生…", so
 * item i from 1 to n shows FPupils[i-1]. Fill rebuilds the items with signals blocked. Refresh
 * runs each time the popup opens: it reads the pupils again through FRecords and restores the
 * earlier choice by id. Activated is the only handler of user picks; it tracks FLast so that
 * PupilChanged fires only on a real change and the manage item never stays chosen.
 */
#include "app/PupilChoice.h"

#include "app/WindowRecords.h"

#include <QSignalBlocker>
#include <algorithm>

namespace app {

QString PupilText(const records::TPupil& pupil, bool withClass) {
    if (!withClass)
        return pupil.Name;
    return QStringLiteral("%1（%2）")
        .arg(pupil.Name, pupil.ClassName.isEmpty() ? QStringLiteral("未分班") : pupil.ClassName);
}

TPupilChoice::TPupilChoice(QWidget* parent) : QComboBox(parent) {
    Fill({});
    connect(this, &QComboBox::activated, this, &TPupilChoice::Activated);
}

void TPupilChoice::Fill(const std::vector<records::TPupil>& pupils) {
    const QSignalBlocker quiet(this);
    clear();
    FPupils = pupils;
    addItem(QStringLiteral("不记录"));
    for (const records::TPupil& pupil : FPupils) {
        // The class is shown only when two or more pupils share this name, so a name that appears
        // once shows alone.
        const bool repeated =
            std::count_if(FPupils.begin(), FPupils.end(), [&](const records::TPupil& other) {
                return other.Name == pupil.Name;
            }) > 1;
        addItem(PupilText(pupil, repeated));
    }
    addItem(QStringLiteral("管理学生…"));
}

std::optional<records::TPupil> TPupilChoice::Chosen() const {
    const int index = currentIndex();
    // Index 0 ("不记录") and count()-1 (the manage item) both fall outside 1..n, so neither yields a
    // pupil.
    if (index < 1 || index > static_cast<int>(FPupils.size()))
        return std::nullopt;
    return FPupils[static_cast<std::size_t>(index - 1)];
}

void TPupilChoice::Refresh() {
    const std::optional<records::TPupil> chosen = Chosen();
    records::TStore* store = FRecords ? FRecords->Store() : nullptr;
    base::TExpected<std::vector<records::TPupil>> pupils =
        store ? store->Pupils() : std::vector<records::TPupil>{};
    Fill(pupils ? *pupils : std::vector<records::TPupil>{});
    Choose(chosen ? chosen->Id : 0);
    // Choose is silent, so this comparison is what reports a chosen pupil who vanished from the
    // store and fell back to "不记录".
    if (Chosen() != chosen)
        emit PupilChanged();
}

void TPupilChoice::Choose(qint64 id) {
    const auto found = std::find_if(FPupils.begin(), FPupils.end(),
                                    [id](const records::TPupil& pupil) { return pupil.Id == id; });
    const QSignalBlocker quiet(this);
    setCurrentIndex(found == FPupils.end() ? 0 : static_cast<int>(found - FPupils.begin()) + 1);
    FLast = currentIndex();
}

void TPupilChoice::showPopup() {
    Refresh();
    QComboBox::showPopup();
}

void TPupilChoice::Activated(int index) {
    if (index == count() - 1) {
        {
            const QSignalBlocker quiet(this);
            setCurrentIndex(FLast);
        }
        emit ManageAsked();
        return;
    }
    if (index != FLast) {
        FLast = index;
        emit PupilChanged();
    }
}

} // namespace app
