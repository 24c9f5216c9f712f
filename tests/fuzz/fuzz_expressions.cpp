// The evaluator of [expressions] in memo texts and the date-format codes:
// any text evaluates without harm, a text without "[" stays as it is, and
// the page count is filled wherever it was left.
#include "FuzzInput.h"
#include "report/Expressions.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::TInput input(data, size);
    report::TExpressionContext context;
    context.Page = input.Int(-5, 100000);
    context.Now = QDateTime(QDate(input.Int(1, 9999), input.Int(1, 12), input.Int(1, 28)),
                            QTime(input.Int(0, 23), input.Int(0, 59), input.Int(0, 59)));
    const QLocale::Language languages[] = {QLocale::C, QLocale::Chinese, QLocale::German,
                                           QLocale::English};
    context.Locale = QLocale(languages[input.Int(0, 3)]);
    const int totalPages = input.Int(0, 100000);
    const QString text = QString::fromStdString(input.Rest());

    bool pending = false;
    QStringList errors;
    const QString evaluated = report::EvaluateExpressions(text, context, pending, errors);
    if (!text.contains(QLatin1Char('[')) && (evaluated != text || pending || !errors.isEmpty()))
        fuzz::Fault("a text without expressions changed");
    const QString filled = report::FillTotalPages(evaluated, totalPages);
    if (filled.contains(QString::fromUtf16(report::TotalPagesExpression)))
        fuzz::Fault("the page count was left in place");
    report::FormatDateTime(text.left(64), context.Now, context.Locale);
    return 0;
}
