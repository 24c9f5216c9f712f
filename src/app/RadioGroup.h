// A captioned group of radio buttons laid out in columns, with one selected
// item index and a Click signal whenever the selection changes.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace app {

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

    int ItemIndex() const;
    void SetItemIndex(int index);
    int ItemCount() const { return static_cast<int>(FButtons.size()); }
    QRadioButton* Button(int index) const { return FButtons.at(index); }

signals:
    // A new item became selected, by a click, the keyboard or SetItemIndex.
    void Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeButtons();

    QButtonGroup* FGroup;
    QList<QRadioButton*> FButtons;
    int FColumns;
};

} // namespace app
