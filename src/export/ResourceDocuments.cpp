#include "export/ResourceDocuments.h"

#include "report/ReportError.h"

#include <QFile>
#include <mutex>

// Resources of a static library register only when asked to.
static void InitDocxResources() {
    Q_INIT_RESOURCE(docx);
}

namespace docx {

QByteArray LoadResourceDocument(const QString& name) {
    static std::once_flag registered;
    std::call_once(registered, InitDocxResources);
    QFile file(QStringLiteral(":/xml/") + name.toUpper());
    if (!file.open(QIODevice::ReadOnly))
        throw report::ReportError(
            QStringLiteral("The resource document %1 is missing").arg(name).toStdString());
    return file.readAll();
}

} // namespace docx
