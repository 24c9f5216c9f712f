#include "app/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace app {

namespace {

// A radio button that takes a click anywhere on its area, not only on its
// circle and text.
class TGroupButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// Caption height at 96 dpi: the rows are placed from it, so that lists laid
// over the items stay where they were designed whatever font is found.
constexpr int CaptionHeight = 13;

} // namespace

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns,
                         QWidget* parent)
    : QGroupBox(caption, parent), FGroup(new QButtonGroup(this)), FColumns(columns) {
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new TGroupButton(items[i], this);
        FGroup->addButton(button, i);
        FButtons.append(button);
    }
    connect(FGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) {
            emit Click();
        }
    });
    ArrangeButtons();
}

int TRadioGroup::ItemIndex() const {
    return FGroup->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < FButtons.size()) {
        FButtons[index]->setChecked(true);
    }
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
    QGroupBox::resizeEvent(event);
    ArrangeButtons();
}

// Items fill the columns top to bottom; the height below the caption is
// shared evenly between the rows and what is left over splits above and
// below them.
void TRadioGroup::ArrangeButtons() {
    if (FButtons.isEmpty()) {
        return;
    }
    const int perColumn = (static_cast<int>(FButtons.size()) + FColumns - 1) / FColumns;
    const int buttonWidth = (width() - 10) / FColumns;
    const int free = height() - CaptionHeight - 5;
    const int buttonHeight = free / perColumn;
    const int topMargin = CaptionHeight + 1 + (free % perColumn) / 2;
    for (int i = 0; i < FButtons.size(); ++i) {
        FButtons[i]->setGeometry((i / perColumn) * buttonWidth + 8,
                                 (i % perColumn) * buttonHeight + topMargin, buttonWidth,
                                 buttonHeight);
    }
}

} // namespace app
