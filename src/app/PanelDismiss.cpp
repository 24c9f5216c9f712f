/*
 * Hides a panel on Esc, or on a mouse press outside both the panel and its toggle, by filtering
 * events. A filter on the panel itself catches its Show and Hide events and installs or removes an
 * application-wide filter to match, so the wide filter runs only while the panel is visible. The
 * object is parented to the panel, and its destructor removes the wide filter if it is still
 * installed.
 */
#include "app/PanelDismiss.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace app {

TPanelDismiss::TPanelDismiss(QWidget* panel, QWidget* toggle)
    : QObject(panel), FPanel(panel), FToggle(toggle) {
    panel->installEventFilter(this);
}

TPanelDismiss::~TPanelDismiss() {
    if (FWatching)
        qApp->removeEventFilter(this);
}

bool TPanelDismiss::Within(const QWidget* widget, const QWidget* area) const {
    return widget && area && (widget == area || area->isAncestorOf(widget));
}

bool TPanelDismiss::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Show and Hide are passed on after updating the watch, so the panel still handles them.
    if (watched == FPanel && (type == QEvent::Show || type == QEvent::Hide)) {
        // Watch the whole application only while the panel is shown.
        if (type == QEvent::Show && !FWatching)
            qApp->installEventFilter(this);
        else if (type == QEvent::Hide && FWatching)
            qApp->removeEventFilter(this);
        FWatching = type == QEvent::Show;
        return false;
    }
    // FPanel is a QPointer and reads null once the panel is destroyed, which stops all further
    // action.
    if (!FWatching || !FPanel || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    // Esc is consumed only inside the panel's own window, so Esc in any other window still reaches
    // its target.
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        widget->window() == FPanel->window()) {
        FPanel->hide();
        return true;
    }
    // The press is not consumed, and presses on the toggle are ignored so that the toggle's own
    // click decides whether the panel shows.
    if (type == QEvent::MouseButtonPress && !Within(widget, FPanel) && !Within(widget, FToggle))
        FPanel->hide();
    return false;
}

} // namespace app
