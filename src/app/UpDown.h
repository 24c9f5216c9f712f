// Up-down arrows attached to an edit: every step (an arrow, the Up and Down
// keys, the wheel over either) rewrites the edit's text as plain digits,
// kept within a range. The edit itself accepts any count the
// user types; only the arrows are bounded.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;
class QWheelEvent;

namespace app {

class TUpDown : public QWidget {
    Q_OBJECT
public:
    TUpDown(QLineEdit* associate, int min, int max, int position, QWidget* parent);

    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Position() const { return FPosition; }
    QToolButton* UpButton() const { return FUp; }
    QToolButton* DownButton() const { return FDown; }

    // One step up (+1) or down (-1) from the number in the edit.
    void Step(int direction);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One step per turn of the wheel, up for away from the user.
    void WheelStep(QWheelEvent* event);

    QLineEdit* FAssociate;
    QToolButton* FUp;
    QToolButton* FDown;
    int FMin, FMax, FPosition;
};

} // namespace app
