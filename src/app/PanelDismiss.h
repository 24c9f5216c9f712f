// Closes a panel that lies over the window as a popup would: on Esc, and
// on a mouse press anywhere outside it. The press itself goes on to where
// it was aimed; the control that toggles the panel is left to do so.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace app {

class TPanelDismiss : public QObject {
    Q_OBJECT
public:
    // Watches `panel`; while it is shown, every event of the application
    // passes by, so that a press outside it or Esc in its window hides it.
    TPanelDismiss(QWidget* panel, QWidget* toggle);
    ~TPanelDismiss() override;
    TPanelDismiss(const TPanelDismiss&) = delete;
    TPanelDismiss& operator=(const TPanelDismiss&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Within(const QWidget* widget, const QWidget* area) const;

    QPointer<QWidget> FPanel;
    QWidget* FToggle;
    bool FWatching = false;
};

} // namespace app
