/*
 * Extends the Qt application with a message-box title, a replaceable set of dialogs, Qt's own
 * translations for the system locale, and an event dispatch that catches standard exceptions. The
 * free functions look up the running TApplication through Instance(). When there is none, or it is
 * a plain QApplication, they fall back to a process-wide TQtDialogs and the default title. Event
 * handlers wrap their bodies in RunHandler, and failures that carry a code go through ShowFailure.
 * Both paths end in the dialogs of the running application.
 */
#include "app/Application.h"

#include "Version.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace app {

namespace {

const QString DefaultTitle = QStringLiteral("Tallowick");

// Created on first use, so error reporting still works before any TApplication exists or after it
// is gone.
TQtDialogs& FallbackDialogs() {
    static TQtDialogs dialogs;
    return dialogs;
}

void ReportError(const std::exception& error) {
    // Instance() is nullptr when no application exists or it is not a TApplication; the error then
    // goes to the fallback dialogs over whatever window is active.
    if (auto* application = TApplication::Instance()) {
        application->HandleException(error);
    } else {
        FallbackDialogs().ShowError(QApplication::activeWindow(), QString::fromUtf8(error.what()));
    }
}

} // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), FTitle(DefaultTitle), FDialogs(std::make_unique<TQtDialogs>()) {
    setApplicationName(DefaultTitle);
    setApplicationVersion(QStringLiteral(TALLOWICK_VERSION));
    // Lets the desktop match the window with the menu entry and its icon.
    setDesktopFileName(QStringLiteral(TALLOWICK_APP_ID));
    // The system locale is taken once at start-up; a later call can switch to another locale.
    LoadQtTranslations(QLocale::system());
}

TApplication::~TApplication() = default;

bool TApplication::LoadQtTranslations(const QLocale& locale) {
    // The previous translator is removed first, so switching to English or C leaves none installed
    // rather than keeping the old language.
    if (FQtTranslator) {
        removeTranslator(FQtTranslator.get());
        FQtTranslator.reset();
    }
    if (locale.language() == QLocale::English || locale.language() == QLocale::C) {
        return false;
    }
    auto translator = std::make_unique<QTranslator>();
    // QTranslator::load with a locale tries names such as qtbase_zh_CN and then qtbase_zh in Qt's
    // translations folder; a miss returns false and nothing is installed.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    // The raw pointer handed to Qt stays valid after the move, because moving a unique_ptr does
    // not move the translator itself.
    installTranslator(translator.get());
    FQtTranslator = std::move(translator);
    return true;
}

TApplication* TApplication::Instance() {
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}

void TApplication::SetDialogs(std::unique_ptr<TDialogs> dialogs) {
    // An empty pointer restores the platform dialogs, so Dialogs() never dereferences nullptr.
    FDialogs = dialogs ? std::move(dialogs) : std::make_unique<TQtDialogs>();
}

void TApplication::HandleException(const std::exception& error) {
    FDialogs->ShowError(activeWindow(), QString::fromUtf8(error.what()));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        HandleException(error);
        // Only std::exception is caught; the event then counts as not handled, and the loop goes
        // on.
        return false;
    }
}

TDialogs& ApplicationDialogs() {
    auto* application = TApplication::Instance();
    return application ? application->Dialogs() : FallbackDialogs();
}

QString ApplicationTitle() {
    auto* application = TApplication::Instance();
    return application ? application->Title() : DefaultTitle;
}

void ShowFailure(QWidget* parent, const base::TFailure& failure) {
    const QString text = QString::fromStdString(failure.Message);
    TDialogs& dialogs = ApplicationDialogs();
    // fcStopped is a cancel by the user and shows nothing; a code not listed here also shows
    // nothing.
    switch (failure.Code) {
    case base::TFailureCode::fcStopped:
        break;
    case base::TFailureCode::fcNotANumber:
        dialogs.ShowError(parent, text);
        break;
    case base::TFailureCode::fcWrite:
        dialogs.ShowReportError(parent, WriteErrorCaption(), text);
        break;
    case base::TFailureCode::fcInput:
    case base::TFailureCode::fcConditions:
    case base::TFailureCode::fcUsage:
    case base::TFailureCode::fcPrinter:
        dialogs.ShowMessage(parent, text);
        break;
    }
}

void RunHandler(const std::function<void()>& body) {
    try {
        // The exception is reported and not rethrown, so the handler simply ends early.
        body();
    } catch (const std::exception& error) {
        ReportError(error);
    }
}

} // namespace app
