// The fixed XML documents the program carries for DOCX packages: the
// style sheet, the font table, the document settings and a drawing theme,
// embedded as resources and handed out byte for byte.
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

namespace docx {

inline constexpr char StylesResource[] = "OfficeOpenStyles";     // word/styles.xml
inline constexpr char FontTableResource[] = "DocxFontTable";     // word/fontTable.xml
inline constexpr char SettingsResource[] = "OfficeOpenSettings"; // word/settings.xml
inline constexpr char ThemeResource[] = "OfficeOpenTheme";       // never written to a package

// The bytes of the resource document `name`, looked up without regard to
// letter case. Raises TReportError when there is no such document.
QByteArray LoadResourceDocument(const QString& name);

// The document settings for pages made in `locale`: its decimal symbol, and
// the list separator that goes with it ("," or, after a decimal comma, ";").
QByteArray SettingsDocument(const QLocale& locale);

} // namespace docx
