/*
 * Reads the XML documents embedded under :/xml/, registering the library's resources on first use.
 * It adapts the settings document to a locale by replacing text.
 */
#include "export/ResourceDocuments.h"

#include "export/OfficeOpen.h"
#include "report/ReportError.h"

#include <QFile>
#include <mutex>

// Resources of a static library register only when asked to.
static void InitDocxResources() {
    Q_INIT_RESOURCE(docx);
}

namespace docx {

QByteArray LoadResourceDocument(const QString& name) {
    // call_once registers the resources exactly once, even when several threads load documents at
    // the same time.
    static std::once_flag registered;
    std::call_once(registered, InitDocxResources);
    // The name is upper-cased, so the embedded files must carry upper-case names.
    QFile file(QStringLiteral(":/xml/") + name.toUpper());
    if (!file.open(QIODevice::ReadOnly))
        throw report::TReportError(
            QStringLiteral("The resource document %1 is missing").arg(name).toStdString());
    return file.readAll();
}

QByteArray SettingsDocument(const QLocale& locale) {
    QByteArray settings = LoadResourceDocument(QString::fromLatin1(SettingsResource));
    const QString decimal = locale.decimalPoint();
    const char* list = decimal == QLatin1String(",") ? ";" : ",";
    // Both replacements must match the resource's text exactly; where it differs, the text stays
    // as embedded.
    settings.replace("<w:decimalSymbol w:val=\".\"/>",
                     "<w:decimalSymbol w:val=\"" + EscapeXMLText(decimal).toUtf8() + "\"/>");
    settings.replace("<w:listSeparator w:val=\",\"/>",
                     QByteArray("<w:listSeparator w:val=\"") + list + "\"/>");
    return settings;
}

} // namespace docx
