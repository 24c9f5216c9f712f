#include "app/UpDown.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

namespace app {

TUpDown::TUpDown(QLineEdit* associate, int min, int max, int position, QWidget* parent)
    : QWidget(parent), FAssociate(associate), FUp(new QToolButton(this)),
      FDown(new QToolButton(this)), FMin(min), FMax(max), FPosition(position) {
    for (auto [button, arrow, direction] :
         {std::tuple{FUp, Qt::UpArrow, 1}, std::tuple{FDown, Qt::DownArrow, -1}}) {
        button->setArrowType(arrow);
        button->setAutoRepeat(true);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this,
                [this, direction = direction] { Step(direction); });
    }
    // The arrow keys in the edit step as the arrows do.
    FAssociate->installEventFilter(this);
}

void TUpDown::Step(int direction) {
    // The step starts from the number shown, so a count typed by hand is
    // where the arrows continue from; text that is no number starts from the
    // last position.
    bool ok = false;
    const qlonglong shown = FAssociate->text().toLongLong(&ok);
    const qlonglong from = ok ? shown : FPosition;
    FPosition = static_cast<int>(std::clamp<qlonglong>(from + direction, FMin, FMax));
    const QString text = QString::number(FPosition);
    if (FAssociate->text() != text) {
        FAssociate->setText(text);
    }
}

void TUpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int upHeight = (height() + 1) / 2;
    FUp->setGeometry(0, 0, width(), upHeight);
    FDown->setGeometry(0, upHeight, width(), height() - upHeight);
}

void TUpDown::wheelEvent(QWheelEvent* event) {
    WheelStep(event);
}

void TUpDown::WheelStep(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta != 0 && isEnabled()) {
        Step(delta > 0 ? 1 : -1);
    }
    event->accept();
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FAssociate && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    // The wheel over the edit steps as over the arrows.
    if (watched == FAssociate && event->type() == QEvent::Wheel) {
        WheelStep(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace app
