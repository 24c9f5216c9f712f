// The store's messages: English in the source, the user's language through
// the translation the program installs.
#pragma once

#include "base/Failure.h"

#include <QCoreApplication>
#include <QString>

namespace records {

inline QString StoreText(const char* text) {
    return QCoreApplication::translate("records", text);
}

// A request the store refuses (an unknown code or pupil, a number outside
// the sheet): fcInput, nothing changed.
inline base::TFailure Refused(const QString& message) {
    return base::Failure(base::TFailureCode::fcInput, message.toStdString());
}

} // namespace records
