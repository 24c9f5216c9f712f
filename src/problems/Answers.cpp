/*
 * Works out a problem's answer key text exactly with GMP rationals. AnswerText first tries the
 * school form "q……r" for a whole division that leaves a remainder. Otherwise it solves for the box
 * or evaluates the left side, and writes the value exactly when its decimals end, or rounded to
 * two places with "≈" otherwise. A division by zero, a form with fewer than two operands or a
 * decomposition throws std::invalid_argument. AnsweredText puts an answer into the problem's text.
 */
#include "problems/Answers.h"

#include "problems/AnswerNumbers.h"
#include "problems/ProblemKinds.h"

#include <stdexcept>

namespace {

const std::string_view Ellipses = "\xE2\x80\xA6\xE2\x80\xA6"; // U+2026 twice
const std::string_view About = "\xE2\x89\x88";                // U+2248

mpq_class Apply(const mpq_class& a, Operator op, const mpq_class& b) {
    switch (op) {
    case Operator::Add:
        return a + b;
    case Operator::Subtract:
        return a - b;
    case Operator::Multiply:
        return a * b;
    case Operator::Divide:
        break;
    }
    // Only division reaches this point, and a zero divisor throws instead of being divided by.
    if (sgn(b) == 0)
        throw std::invalid_argument("division by zero");
    return a / b;
}

bool Multiplicative(Operator op) {
    return op == Operator::Multiply || op == Operator::Divide;
}

// The left side worked out with × and ÷ before + and -, else left to right.
mpq_class Evaluate(const ProblemForm& form) {
    const auto operand = [&](int i) {
        return ExactRational(form.operands[static_cast<std::size_t>(i)]);
    };
    if (form.operandCount < 2)
        throw std::invalid_argument("the problem has no operation");
    if (form.operandCount == 2)
        return Apply(operand(0), form.operators[0], operand(1));
    // Two operators are read only with three operands. The second goes first only when it is × or
    // ÷ and the first is not: 2 + 3 × 4 is 2 + 12 = 14, while 8 ÷ 2 × 3 and 6 - 2 - 1 go left to
    // right to 12 and 3.
    const auto [first, second] = form.operators;
    if (Multiplicative(second) && !Multiplicative(first))
        return Apply(operand(0), first, Apply(operand(1), second, operand(2)));
    return Apply(Apply(operand(0), first, operand(1)), second, operand(2));
}

// The box of "□ op b = r" or "a op □ = r".
mpq_class SolveForBox(const ProblemForm& form) {
    const mpq_class r = ExactRational(form.equals);
    const Operator op = form.operators[0];
    // Each case undoes op on the result: □ - 3 = 5 gives 8, and □ × 0 = r throws through Apply's
    // zero check.
    if (form.box == 0) {
        const mpq_class b = ExactRational(form.operands[1]);
        switch (op) {
        case Operator::Add:
            return r - b;
        case Operator::Subtract:
            return r + b;
        case Operator::Multiply:
            return Apply(r, Operator::Divide, b);
        case Operator::Divide:
            return r * b;
        }
    }
    // With the box second, subtraction and division are not mirrored: a - □ = r gives a - r and a
    // ÷ □ = r gives a ÷ r, so 12 ÷ □ = 3 gives 4.
    const mpq_class a = ExactRational(form.operands[0]);
    switch (op) {
    case Operator::Add:
        return r - a;
    case Operator::Subtract:
        return a - r;
    case Operator::Multiply:
        return Apply(r, Operator::Divide, a);
    case Operator::Divide:
        break;
    }
    return Apply(a, Operator::Divide, r);
}

// The digits with the separator before the last `places` of them (zeros
// padded in front), trailing zeros and a bare separator dropped when `trim`.
std::string PlaceSeparator(std::string digits, std::size_t places, std::string_view separator,
                           bool trim) {
    // Padding to places + 1 digits leaves at least one digit before the separator: "5" with 2
    // places becomes "005", so "0.05".
    if (digits.size() <= places)
        digits.insert(0, places + 1 - digits.size(), '0');
    std::string decimals = digits.substr(digits.size() - places);
    digits.resize(digits.size() - places);
    if (trim)
        decimals.erase(decimals.find_last_not_of('0') + 1);
    if (!decimals.empty()) {
        digits += separator;
        digits += decimals;
    }
    return digits;
}

// "-" before the digits of a negative value, unless they are all zeros.
std::string Signed(const mpq_class& v, const mpz_class& magnitude, std::string text) {
    // The sign test is on the written magnitude, so a value like -0.001 rounded to "0.00" gets no
    // minus.
    if (sgn(v) < 0 && sgn(magnitude) != 0)
        text.insert(0, 1, '-');
    return text;
}

} // namespace

mpq_class ExactRational(const ExactDecimal& d) {
    static const mpz_class Scale(static_cast<long>(UnitsPerOne));
    mpz_class numerator(static_cast<long>(d.whole));
    numerator *= Scale;
    numerator += static_cast<long>(d.units);
    mpq_class value(numerator, Scale);
    // ExactText reads the factors of the denominator, so the fraction must be in lowest terms.
    value.canonicalize();
    return value;
}

bool ExactText(const mpq_class& v, std::string_view separator, std::string& text) {
    mpz_class rest = v.get_den();
    // mpz_scan1 from bit 0 counts the trailing zero bits, which is the power of 2 in the
    // denominator; mpz_remove then strips the fives and counts them. Any other factor that is left
    // means the decimals never end.
    const mp_bitcnt_t twos = mpz_scan1(rest.get_mpz_t(), 0);
    rest >>= twos;
    static const mpz_class Five(5);
    const mp_bitcnt_t fives = mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), Five.get_mpz_t());
    if (rest != 1)
        return false;
    // 10^places is then a multiple of the denominator, so the division is exact: 3/8 gives places
    // 3 and 375, "0.375"; 7/20 gives places 2 and 35, "0.35"; a whole number has places 0 and no
    // separator.
    const std::size_t places = std::max(twos, fives);
    mpz_class scaled;
    mpz_ui_pow_ui(scaled.get_mpz_t(), 10, places);
    scaled *= abs(v.get_num());
    scaled /= v.get_den();
    text = Signed(v, scaled, PlaceSeparator(scaled.get_str(), places, separator, true));
    return true;
}

std::string RoundedText(const mpq_class& v, std::string_view separator) {
    // The magnitude is rounded in hundredths, so rounding is half away from zero for either sign:
    // 2/3 gives 66 remainder 2, and 2 × 2 ≥ 3 makes it 67, "≈0.67"; 7/3 gives 233 remainder 1,
    // kept as "≈2.33". Decimals are not trimmed here, so two places always show.
    mpz_class hundredths = abs(v.get_num()) * 100;
    mpz_class remainder;
    mpz_tdiv_qr(hundredths.get_mpz_t(), remainder.get_mpz_t(), hundredths.get_mpz_t(),
                v.get_den_mpz_t());
    if (remainder * 2 >= v.get_den())
        ++hundredths;
    std::string text(About);
    text += Signed(v, hundredths, PlaceSeparator(hundredths.get_str(), 2, separator, false));
    return text;
}

namespace {

// "q……r" for a school division of whole operands that leaves a remainder;
// empty otherwise.
std::string RemainderText(const ProblemForm& form) {
    const ExactDecimal& dividend = form.operands[0];
    const ExactDecimal& divisor = form.operands[1];
    // Only a quotient-kind form whose dividend is whole and not negative and whose divisor is
    // whole and positive, both written without decimals, qualifies, and only when a remainder is
    // left. For example, 23 ÷ 5 gives "4……3", while 20 ÷ 5 falls through to the number path and
    // gives "4".
    if (KindOf(form.type).Answer != TAnswerForm::afQuotient || dividend.places != 0 ||
        divisor.places != 0 || !dividend.IsWhole() || !divisor.IsWhole() || dividend.whole < 0 ||
        divisor.whole <= 0 || dividend.whole % divisor.whole == 0)
        return {};
    std::string text = std::to_string(dividend.whole / divisor.whole);
    text += Ellipses;
    text += std::to_string(dividend.whole % divisor.whole);
    return text;
}

} // namespace

bool HasAnswer(ProblemType type) {
    return KindOf(type).Answer != TAnswerForm::afParts;
}

std::string AnswerText(const ProblemForm& form, std::string_view decimalSeparator) {
    if (!HasAnswer(form.type))
        throw std::invalid_argument("a decomposition has no single answer");
    if (std::string text = RemainderText(form); !text.empty())
        return text;
    // A box index from 0 up means solving for the box; a negative index means the left side is
    // evaluated.
    const mpq_class value = form.box >= 0 ? SolveForBox(form) : Evaluate(form);
    std::string text;
    if (ExactText(value, decimalSeparator, text))
        return text;
    return RoundedText(value, decimalSeparator);
}

std::string AnsweredText(const Problem& problem, const std::string& answer) {
    std::string text = problem.text;
    // Leading blanks are dropped first. With a box, the first box mark is replaced by the answer
    // in parentheses, and a text without the mark comes back unchanged; without a box, the answer
    // is appended after one space.
    text.erase(0, text.find_first_not_of(' '));
    if (problem.form.box >= 0) {
        const std::size_t at = text.find(BoxText);
        if (at != std::string::npos)
            text.replace(at, BoxText.size(), "(" + answer + ")");
        return text;
    }
    text += ' ';
    text += answer;
    return text;
}
