// The application object: its title, the dialogs every window uses, Qt's own
// texts in the language of the system, the one way a failure is shown, and
// the general error handler that reports what an event handler could not
// finish.
#pragma once

#include "app/Dialogs.h"
#include "base/Failure.h"

#include <QApplication>
#include <QLocale>
#include <exception>
#include <functional>
#include <memory>

class QTranslator;

namespace app {

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // The running application, or nullptr when it is not a TApplication.
    static TApplication* Instance();

    // Caption of every message box.
    QString Title() const { return FTitle; }
    void SetTitle(const QString& title) { FTitle = title; }

    TDialogs& Dialogs() { return *FDialogs; }
    // Replaces the dialogs; nullptr brings back the platform's own.
    void SetDialogs(std::unique_ptr<TDialogs> dialogs);

    // Replaces Qt's own translations (standard buttons, the file and print
    // dialogs) with those for `locale`; none for English. True when a
    // translation for the locale was found and installed.
    bool LoadQtTranslations(const QLocale& locale);

    // Shows the error's message in a stop box over the active window.
    void HandleException(const std::exception& error);

    // Last line of defence: an error that escapes an event handler is
    // reported instead of ending the program.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QString FTitle;
    std::unique_ptr<TDialogs> FDialogs;
    std::unique_ptr<QTranslator> FQtTranslator;
};

// The dialogs and the title of the running application (the platform's own
// dialogs and "Tallowick" when it is not a TApplication).
TDialogs& ApplicationDialogs();
QString ApplicationTitle();

// Shows a failure over `parent` in the box its code calls for: a text that
// is not a number in the stop box of the general error handler, a file that
// could not be written in the error box of the writers (caption "错误"),
// every other refusal in a plain box; a stop asked for shows nothing.
void ShowFailure(QWidget* parent, const base::TFailure& failure);

// Runs an event handler's body; an error it raises goes to the general error
// handler, so no exception ever unwinds through the toolkit's own frames.
void RunHandler(const std::function<void()>& body);

} // namespace app
