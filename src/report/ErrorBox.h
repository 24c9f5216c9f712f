// The report engine's error box: how an export error reaches the user when
// the engine is set to show message boxes. The window installs a handler
// that shows a real box; without one the message goes to stderr.
#pragma once

#include <QString>
#include <functional>

namespace report {

using TErrorBoxHandler = std::function<void(const QString& caption, const QString& message)>;

// Replaces the process-wide handler; an empty handler restores stderr.
void SetErrorBoxHandler(TErrorBoxHandler handler);

// Shows `message` with the engine's caption for errors.
void ShowErrorBox(const QString& message);

// The caption of the error box.
QString ErrorBoxCaption();

} // namespace report
