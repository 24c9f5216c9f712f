// The targets of a tallowick-cli run checked before anything is drawn: a
// PDF or DOCX file that could not be made, or a folder of PNG pages that
// could not be made or written into, is known at once rather than after
// minutes of drawing.
#pragma once

#include <QString>

// The message naming the first target that cannot be written, in the
// user's language; empty when every given target (empty names are not
// given) can be.
QString UnwritableTarget(const QString& pdf, const QString& png, const QString& docx);
