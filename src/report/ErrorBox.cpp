/*
 * Keeps one process-wide handler in a static made on first use and hands each message, with the
 * fixed caption, to it; while it is empty the line "caption: message" goes to stderr instead.
 */
#include "report/ErrorBox.h"

#include <cstdio>

namespace report {

namespace {
TErrorBoxHandler& Handler() {
    static TErrorBoxHandler handler;
    return handler;
}
} // namespace

void SetErrorBoxHandler(TErrorBoxHandler handler) {
    Handler() = std::move(handler);
}

QString ErrorBoxCaption() {
    return QStringLiteral("错误");
}

void ShowErrorBox(const QString& message) {
    if (Handler()) {
        Handler()(ErrorBoxCaption(), message);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", ErrorBoxCaption().toUtf8().constData(),
                 message.toUtf8().constData());
}

} // namespace report
