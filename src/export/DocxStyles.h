// The named paragraph styles of a document's cells: each distinct set of
// paragraph properties and paragraph-wide run properties becomes one style
// in word/styles.xml, and the cell paragraphs refer to it by id instead of
// repeating the properties in every cell.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <vector>

namespace docx {

class TDocxStyles {
public:
    // The id of the paragraph style with these properties ("P1", "P2", …),
    // added when new. `paragraph` is the content of a w:pPr without the
    // element itself, `run` a whole w:rPr or empty.
    const QString& ParagraphStyle(const QString& paragraph, const QString& run);

    // The w:style elements of the styles added, in the order they were.
    QString Definitions() const;

    // The style sheet `sheet` (a w:styles document) with the definitions
    // added at its end; the sheet unchanged when there are none.
    QByteArray AddedTo(const QByteArray& sheet) const;

    int Count() const { return static_cast<int>(FStyles.size()); }
    void Clear();

private:
    struct TStyle {
        QString Paragraph;
        QString Run;
        QString Id;
    };
    std::vector<TStyle> FStyles;
    QHash<QString, int> FIndex; // by paragraph and run properties
};

} // namespace docx
