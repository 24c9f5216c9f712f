// Small parts the window's dialogs share: a control named for the tests and
// the line that says why a value or a request was refused.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QString>

namespace app {

template <class T> T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A line for what was refused: red, word wrapped, hidden while there is
// nothing to say.
inline QLabel* ProblemLine(QWidget* parent, const QString& name) {
    auto* line = new QLabel(parent);
    line->setObjectName(name);
    line->setWordWrap(true);
    QPalette red = line->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    line->setPalette(red);
    line->hide();
    return line;
}

} // namespace app
