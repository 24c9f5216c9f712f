/*
 * Checks a child's typed answer against the answer key by the answer form of the problem's kind.
 * RuleOf picks a row of FormRules by that form, and each public function calls that row's function
 * pointer to count the fields, check the answer or show it. Typed text and key text are both
 * reduced by PlainNumber to one plain number string, so numbers are compared as strings, not as
 * parsed values. Decompositions are checked by arithmetic instead, because they have no single
 * answer text.
 */
#include "practice/AnswerCheck.h"

#include "problems/Answers.h"
#include "problems/ProblemKinds.h"

#include <QRegularExpression>

#include <optional>
#include <stdexcept>

namespace practice {

namespace {

// The marker AnswerText writes between quotient and remainder, two U+2026 characters, is matched
// here to split the key.
const QString Ellipses = QStringLiteral("\u2026\u2026");
const QString About = QStringLiteral("\u2248");

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The text with full-width forms read as the plain ones, blanks around it
// dropped.
QString Plain(const QString& text) {
    return text.normalized(QString::NormalizationForm_KC).trimmed();
}

// A number written with `separator`, in its plainest form: no leading
// zeros, no trailing decimal zeros, no "-" before zero, "." as the
// separator. None when the text is no such number.
std::optional<QString> PlainNumber(const QString& text, const QString& separator) {
    // The pattern is built on every call because the separator is part of it, and escaping stops a
    // separator such as "." from matching any character. Worked: "007,50" with "," gives whole "7"
    // and decimals "5", so "7.5"; "-0,0" gives "0" without the sign. The result always uses ".",
    // so typed text and key text written with the same separator compare equal.
    const QRegularExpression number(
        QStringLiteral("^(-?)([0-9]+)(?:%1([0-9]+))?$").arg(QRegularExpression::escape(separator)));
    const QRegularExpressionMatch match = number.match(Plain(text));
    if (!match.hasMatch())
        return std::nullopt;
    QString plain = match.captured(2);
    while (plain.size() > 1 && plain.startsWith(QLatin1Char('0')))
        plain.remove(0, 1);
    QString decimals = match.captured(3);
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (!decimals.isEmpty())
        plain += QLatin1Char('.') + decimals;
    if (plain != QLatin1String("0") && !match.captured(1).isEmpty())
        plain.prepend(QLatin1Char('-'));
    return plain;
}

// The answer of the problem as the answer key writes it.
QString AnswerOf(const TDrawnProblem& problem, const QString& separator) {
    // A stored answer is used in place of one worked out from the form. A std::invalid_argument
    // from AnswerText, such as a division by zero, yields an empty key that PlainNumber cannot
    // read, so every readable answer to that problem is then judged wrong.
    if (!problem.Answer.empty())
        return FromUtf8(problem.Answer);
    try {
        return FromUtf8(AnswerText(problem.Form, separator.toStdString()));
    } catch (const std::invalid_argument&) {
        return {};
    }
}

// The answer's quotient (or number) and remainder, plainest: "≈" dropped,
// the remainder "0" when there is none.
std::pair<std::optional<QString>, std::optional<QString>> AnswerParts(const TDrawnProblem& problem,
                                                                      const QString& separator) {
    QString answer = AnswerOf(problem, separator);
    // Only a leading "≈" is removed. A key without the ellipses is one number with remainder "0",
    // so a key "8" is matched by quotient 8 with a blank or zero remainder.
    if (answer.startsWith(About))
        answer.remove(0, About.size());
    const qsizetype cut = answer.indexOf(Ellipses);
    if (cut < 0)
        return {PlainNumber(answer, separator), QStringLiteral("0")};
    return {PlainNumber(answer.left(cut), separator),
            PlainNumber(answer.mid(cut + Ellipses.size()), separator)};
}

int OneField(const ProblemForm&) {
    return 1;
}

int TwoFields(const ProblemForm&) {
    return 2;
}

// Q……R when the operands are whole, a number otherwise.
int QuotientFields(const ProblemForm& form) {
    return form.operands[0].places == 0 && form.operands[1].places == 0 ? 2 : 1;
}

// A readable typed value against an unreadable key is wrong, because nullopt never equals a value.
TVerdict Compare(const std::optional<QString>& typed, const std::optional<QString>& right) {
    if (!typed)
        return TVerdict::vdUnreadable;
    return typed == right ? TVerdict::vdRight : TVerdict::vdWrong;
}

TVerdict CheckNumber(const TDrawnProblem& problem, const TTypedAnswer& typed,
                     const QString& separator) {
    // A filled second field on a one-field form makes the answer unreadable, not wrong.
    if (!Plain(typed.Second).isEmpty())
        return TVerdict::vdUnreadable;
    return Compare(PlainNumber(typed.First, separator), AnswerParts(problem, separator).first);
}

TVerdict CheckQuotient(const TDrawnProblem& problem, const TTypedAnswer& typed,
                       const QString& separator) {
    // Decimal operands take the one-field check, so no remainder is asked for them.
    if (QuotientFields(problem.Form) == 1)
        return CheckNumber(problem, typed, separator);
    const std::optional<QString> quotient = PlainNumber(typed.First, separator);
    // A blank remainder reads as "0" to match the "0" that AnswerParts gives a key without a
    // remainder. A remainder that is typed must still be a plain number, or the whole answer is
    // unreadable.
    const std::optional<QString> remainder = Plain(typed.Second).isEmpty()
                                                 ? std::optional<QString>(QStringLiteral("0"))
                                                 : PlainNumber(typed.Second, separator);
    if (!quotient || !remainder)
        return TVerdict::vdUnreadable;
    const auto [rightQuotient, rightRemainder] = AnswerParts(problem, separator);
    return quotient == rightQuotient && remainder == rightRemainder ? TVerdict::vdRight
                                                                    : TVerdict::vdWrong;
}

// Two whole numbers from 0 up that add up to the number.
TVerdict CheckParts(const TDrawnProblem& problem, const TTypedAnswer& typed, const QString&) {
    // Only ASCII digits are accepted after NFKC, so a sign, a separator or a blank part makes the
    // answer unreadable.
    static const QRegularExpression Whole(QStringLiteral("^[0-9]+$"));
    const QString first = Plain(typed.First);
    const QString second = Plain(typed.Second);
    if (!Whole.match(first).hasMatch() || !Whole.match(second).hasMatch())
        return TVerdict::vdUnreadable;
    bool firstRead = false;
    bool secondRead = false;
    // A part too long for toULongLong fails to read and is judged wrong, not unreadable.
    const qulonglong a = first.toULongLong(&firstRead);
    const qulonglong b = second.toULongLong(&secondRead);
    // A negative number makes every answer wrong, and CanPractise refuses such sets. Testing a <=
    // number before the subtraction keeps it from wrapping: for 7, the parts 3 and 4 are right,
    // while 4 and 4 are wrong.
    const std::int64_t number = problem.Form.operands[0].whole;
    // Parts too long for 64 bits are far above any number drawn.
    const bool right = firstRead && secondRead && number >= 0 &&
                       a <= static_cast<qulonglong>(number) &&
                       b == static_cast<qulonglong>(number) - a;
    return right ? TVerdict::vdRight : TVerdict::vdWrong;
}

QString ShownNumber(const TDrawnProblem& problem, const QString& separator) {
    return AnswerOf(problem, separator);
}

// One pair of the many: the halves.
QString ShownParts(const TDrawnProblem& problem, const QString&) {
    // For 7 this gives "3 + 4", with the odd unit going to the second part; a negative number
    // shows an empty answer.
    const std::int64_t number = problem.Form.operands[0].whole;
    if (number < 0)
        return {};
    return QStringLiteral("%1 + %2").arg(number / 2).arg(number - number / 2);
}

// How each answer form is typed, checked and shown.
struct TFormRule {
    TAnswerForm Form;
    int (*Fields)(const ProblemForm& form);
    TVerdict (*Check)(const TDrawnProblem& problem, const TTypedAnswer& typed,
                      const QString& separator);
    QString (*Shown)(const TDrawnProblem& problem, const QString& separator);
};

// RuleOf indexes this table directly by the form's value, with no search, so a new form needs its
// row at its own index.
constexpr TFormRule FormRules[] = {
    {TAnswerForm::afNumber, OneField, CheckNumber, ShownNumber},
    {TAnswerForm::afBox, OneField, CheckNumber, ShownNumber},
    {TAnswerForm::afQuotient, QuotientFields, CheckQuotient, ShownNumber},
    {TAnswerForm::afParts, TwoFields, CheckParts, ShownParts},
};

// Every form has its row, at the form's index.
static_assert([] {
    for (std::size_t i = 0; i < std::size(FormRules); ++i)
        if (static_cast<std::size_t>(FormRules[i].Form) != i)
            return false;
    return std::size(FormRules) == static_cast<std::size_t>(TAnswerForm::afParts) + 1;
}());

const TFormRule& RuleOf(const TDrawnProblem& problem) {
    // The rule comes from the problem's kind, not from its form fields, so all problems of one
    // kind share one rule.
    return FormRules[static_cast<std::size_t>(KindOf(problem.Form.type).Answer)];
}

} // namespace

int AnswerFields(const TDrawnProblem& problem) {
    return RuleOf(problem).Fields(problem.Form);
}

// The separator is converted once here and handed to the rule, so the shown answer uses the set's
// separator.
QString RightAnswer(const TDrawnProblem& problem, std::string_view decimalSeparator) {
    return RuleOf(problem).Shown(problem, FromUtf8(decimalSeparator));
}

TVerdict CheckAnswer(const TDrawnProblem& problem, const TTypedAnswer& typed,
                     std::string_view decimalSeparator) {
    return RuleOf(problem).Check(problem, typed, FromUtf8(decimalSeparator));
}

} // namespace practice
