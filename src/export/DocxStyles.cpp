/*
 * Gives each distinct cell formatting a single style id. ParagraphStyle returns ids in the order
 * each formatting is first seen, keyed by the paragraph properties and run properties together.
 * AddedTo then inserts the collected w:style elements into a style sheet, just before its closing
 * tag.
 */
#include "export/DocxStyles.h"

namespace docx {

const QString& TDocxStyles::ParagraphStyle(const QString& paragraph, const QString& run) {
    // A NUL character between the two parts keeps pairs apart that would otherwise join to the
    // same text, such as ("ab", "c") and ("a", "bc").
    const QString key = paragraph + QChar(0) + run;
    if (const auto known = FIndex.constFind(key); known != FIndex.constEnd())
        return FStyles[static_cast<std::size_t>(*known)].Id;
    const int index = Count();
    FStyles.push_back({paragraph, run, QStringLiteral("P%1").arg(index + 1)});
    FIndex.insert(key, index);
    return FStyles.back().Id;
}

QString TDocxStyles::Definitions() const {
    QString text;
    for (const TStyle& style : FStyles)
        text += QStringLiteral("<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"") +
                style.Id + QStringLiteral("\"><w:name w:val=\"Cell ") + style.Id +
                QStringLiteral("\"/><w:pPr>") + style.Paragraph + QStringLiteral("</w:pPr>") +
                style.Run + QStringLiteral("</w:style>");
    return text;
}

QByteArray TDocxStyles::AddedTo(const QByteArray& sheet) const {
    const qsizetype end = sheet.lastIndexOf("</w:styles>");
    if (FStyles.empty() || end < 0)
        return sheet;
    return sheet.left(end) + Definitions().toUtf8() + sheet.mid(end);
}

void TDocxStyles::Clear() {
    FStyles.clear();
    FIndex.clear();
}

} // namespace docx
