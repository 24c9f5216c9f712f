// Reads a PDF back with poppler's tools, the way a reader of the file sees
// it: its text and its page count.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace testsupport {

// What a poppler tool prints for a PDF. pdftotext reads the text in the
// order it is drawn (-raw) unless the options ask for the layout (-layout).
inline QString Poppler(const char* tool, const QString& pdf, QStringList options = {}) {
    QProcess process;
    const bool laidOut = options.contains(QStringLiteral("-layout"));
    options << pdf;
    if (QLatin1String(tool) == QLatin1String("pdftotext")) {
        if (!laidOut)
            options << QStringLiteral("-raw");
        options << QStringLiteral("-");
    }
    process.start(QString::fromLatin1(tool), options);
    EXPECT_TRUE(process.waitForFinished(60000)) << tool;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The page count pdfinfo reads; -1 when it reads none.
inline int PdfPages(const QString& pdf) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Poppler("pdfinfo", pdf));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace testsupport
