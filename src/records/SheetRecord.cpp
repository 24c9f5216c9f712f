/*
 * Converts between a drawn problem set and the stored form of a sheet. SheetOfSet numbers the
 * problems, fills in their answers and packs the request into JSON through SettingsOf; AnswerOf
 * works out the answers a set lacks. ProblemSetOfSheet goes back from a stored sheet to a
 * printable set that keeps only each item's text, answer, fact and kind.
 */
#include "records/SheetRecord.h"

#include "problems/Answers.h"

#include <stdexcept>

namespace records {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QJsonObject SettingsOf(const TProblemSet& set, std::string_view decimalSeparator) {
    const GenerationSettings& s = set.Settings;
    const Difficulty& c = set.Conditions;
    QJsonObject json{
        {QStringLiteral("type"), static_cast<int>(s.problemType)},
        {QStringLiteral("from"), s.rangeFrom},
        {QStringLiteral("to"), s.rangeTo},
        {QStringLiteral("count"), static_cast<int>(set.Problems.size())},
        {QStringLiteral("decimals"), static_cast<int>(s.decimalMode)},
        {QStringLiteral("fixedPlaces"), s.fixedPlaces},
        {QStringLiteral("maxPlaces"), s.maxPlaces},
        {QStringLiteral("topStudent"), set.TopStudent},
        {QStringLiteral("answers"), set.Answers},
        {QStringLiteral("regroup"), static_cast<int>(c.regroup)},
        {QStringLiteral("division"), static_cast<int>(c.division)},
        {QStringLiteral("unique"), c.unique},
        {QStringLiteral("decimalSeparator"),
         QString::fromUtf8(decimalSeparator.data(),
                           static_cast<qsizetype>(decimalSeparator.size()))},
    };
    // maxResult and seed are keys present only when the set has them.
    if (c.maxResult)
        json.insert(QStringLiteral("maxResult"), static_cast<qint64>(*c.maxResult));
    // Seeds use all 64 bits, more than a JSON number keeps.
    if (set.Seed)
        json.insert(QStringLiteral("seed"), QString::number(*set.Seed));
    return json;
}

// The answer worked out from the form; none for a kind without one or a
// form that has none (a division by zero, which no generator draws).
QString AnswerOf(const ProblemForm& form, std::string_view decimalSeparator) {
    // Kinds without an answer get "" without calling AnswerText.
    if (!HasAnswer(form.type))
        return {};
    try {
        return FromUtf8(AnswerText(form, decimalSeparator));
    } catch (const std::invalid_argument&) {
        return {};
    }
}

} // namespace

QString ClassText(const QString& className) {
    const QString trimmed = className.trimmed();
    // Returns a non-null empty string when trimming leaves nothing, matching the NOT NULL class
    // column.
    return trimmed.isNull() ? QStringLiteral("") : trimmed;
}

TNewSheet SheetOfSet(const TProblemSet& set, std::string_view decimalSeparator, TPupilName pupil,
                     QDateTime made, QString program) {
    TNewSheet sheet;
    sheet.Pupil = std::move(pupil);
    sheet.Made = std::move(made);
    sheet.Kind = static_cast<int>(set.Settings.problemType);
    sheet.Settings = SettingsOf(set, decimalSeparator);
    sheet.Program = std::move(program);
    sheet.Items.reserve(set.Problems.size());
    int number = 0;
    for (const TDrawnProblem& problem : set.Problems) {
        TItem item;
        // Numbers start at 1 and follow the set's order.
        item.Number = ++number;
        item.Problem = FromUtf8(problem.Text);
        // An answer drawn with the set wins; only a set drawn without answers falls back on the
        // form.
        if (!problem.Answer.empty())
            item.Answer = FromUtf8(problem.Answer);
        else
            item.Answer = AnswerOf(problem.Form, decimalSeparator);
        item.FactKey = FromUtf8(problem.FactKey);
        item.Kind = static_cast<int>(problem.Form.type);
        item.Review = problem.Included;
        sheet.Items.push_back(std::move(item));
    }
    return sheet;
}

TProblemSet ProblemSetOfSheet(const TStoredSheet& sheet) {
    TProblemSet set;
    // Only the kind and the top-student mode come back into the settings; the range, count and the
    // rest of the stored JSON are not read.
    set.Settings.problemType = static_cast<ProblemType>(sheet.Summary.Kind);
    set.TopStudent = sheet.Settings.value(QStringLiteral("topStudent")).toBool();
    set.Problems.reserve(sheet.Items.size());
    for (const TItem& item : sheet.Items) {
        TDrawnProblem problem;
        problem.Text = item.Problem.toStdString();
        problem.Answer = item.Answer.toStdString();
        problem.FactKey = item.FactKey.toStdString();
        // The form gets only its type; its operands are not stored, so nothing can be worked out
        // from it.
        problem.Form.type = static_cast<ProblemType>(item.Kind);
        set.Problems.push_back(std::move(problem));
    }
    return set;
}

} // namespace records
