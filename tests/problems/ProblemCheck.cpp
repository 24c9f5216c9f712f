/*
 * Checks problem texts with exact GMP rationals, apart from the code under test. Split and Value
 * read a point-separated number, and AddCarries and SubtractBorrows write two numbers in aligned
 * columns and replay the carries or borrows. Work splits a problem text into tokens, replays each
 * written step and gathers the results and quotients it produced; Satisfies holds those against a
 * Difficulty. ChiSquare and ChiSquareBound give the statistic and its bound for evenness tests,
 * and TestSettings fills settings for a type and range.
 */
#include "ProblemCheck.h"

#include <algorithm>
#include <cmath>
#include <vector>

Digits Split(const std::string& number) {
    const std::size_t dot = number.find('.');
    if (dot == std::string::npos)
        return {number, ""};
    return {number.substr(0, dot), number.substr(dot + 1)};
}

// The digits on both sides of the point go over 10 to the number of decimals and are reduced; a
// sign stays on the whole part, e.g. "-0.5" reads as "-05" over 10, which is -1/2.
mpq_class Value(const std::string& number) {
    const Digits d = Split(number);
    mpz_class scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, d.decimals.size());
    mpq_class v(mpz_class(d.whole + d.decimals, 10), scale);
    v.canonicalize();
    return v;
}

namespace {

// A not-negative value whose decimals end within 15 places, written out.
std::string Text(const mpq_class& v) {
    // Multiplies by 10^15 with whole-number division, so decimals past 15 places are cut; padding
    // to 16 digits leaves a whole digit, e.g. 1/2 is written "0.500000000000000".
    mpz_class scaled;
    mpz_ui_pow_ui(scaled.get_mpz_t(), 10, 15);
    scaled = scaled * v.get_num() / v.get_den();
    std::string digits = scaled.get_str();
    if (digits.size() < 16)
        digits.insert(0, 16 - digits.size(), '0');
    return digits.substr(0, digits.size() - 15) + "." + digits.substr(digits.size() - 15);
}

// Both numbers written one above the other, columns aligned at the point.
void Align(Digits& a, Digits& b) {
    const std::size_t places = std::max(a.decimals.size(), b.decimals.size());
    // e.g. "3.5" and "12.25" become "03.50" and "12.25", so the two digit strings line up column
    // by column.
    a.decimals.resize(places, '0');
    b.decimals.resize(places, '0');
    const std::size_t width = std::max(a.whole.size(), b.whole.size());
    a.whole.insert(0, width - a.whole.size(), '0');
    b.whole.insert(0, width - b.whole.size(), '0');
}

} // namespace

// Column addition from the right with the incoming carry: does any column
// carry?
bool AddCarries(const std::string& x, const std::string& y) {
    Digits a = Split(x), b = Split(y);
    Align(a, b);
    const std::string da = a.whole + a.decimals, db = b.whole + b.decimals;
    int carry = 0;
    bool carried = false;
    // i-- > 0 walks the unsigned index from the last column down to 0; a carry out of the decimals
    // into the whole part counts too, e.g. 0.5 + 0.5 carries in the tenths.
    for (std::size_t i = da.size(); i-- > 0;) {
        const int sum = (da[i] - '0') + (db[i] - '0') + carry;
        carry = sum >= 10 ? 1 : 0;
        carried = carried || carry == 1;
    }
    return carried;
}

// Column subtraction from the right with the incoming borrow.
bool SubtractBorrows(const std::string& x, const std::string& y) {
    Digits a = Split(x), b = Split(y);
    Align(a, b);
    const std::string da = a.whole + a.decimals, db = b.whole + b.decimals;
    int borrow = 0;
    bool borrowed = false;
    for (std::size_t i = da.size(); i-- > 0;) {
        // e.g. 12 - 5 is "12" over "05": 2 - 5 borrows, then 1 - 0 - 1 gives 0.
        const int difference = (da[i] - '0') - (db[i] - '0') - borrow;
        borrow = difference < 0 ? 1 : 0;
        borrowed = borrowed || borrow == 1;
    }
    return borrowed;
}

namespace {

// What a problem text asks, worked out from the text alone.
struct Worked {
    std::vector<bool> regroups;       // each written + or - step
    std::vector<mpq_class> results;   // every result the conditions bound
    std::vector<bool> wholeQuotients; // each ÷ step
    bool remainder = false;           // a two-operand division with a remainder
};

Worked Work(const std::string& text) {
    std::vector<std::string> tokens;
    // The box holds blanks, so it is first made the single token "B"; then each single space
    // splits, e.g. the box + 3 = 12 gives B, +, 3, =, 12.
    std::string body = text.substr(text.find_first_not_of(' '));
    if (const std::size_t at = body.find(BoxBlank); at != std::string::npos)
        body.replace(at, BoxBlank.size(), "B");
    for (std::size_t from = 0; from <= body.size();) {
        const std::size_t blank = std::min(body.find(' ', from), body.size());
        tokens.push_back(body.substr(from, blank - from));
        from = blank + 1;
    }
    Worked worked;
    const auto step = [&](const std::string& a, const std::string& op, const std::string& b) {
        worked.regroups.push_back(op == "+" ? AddCarries(a, b) : SubtractBorrows(a, b));
    };
    if (tokens[0] == "B" || tokens[2] == "B") { // "B op n = r" or "n op B = r"
        const bool boxFirst = tokens[0] == "B";
        const std::string& op = tokens[1];
        const mpq_class n(Value(tokens[boxFirst ? 2 : 0])), r(Value(tokens[4]));
        // The box's value comes from the equation: r - n for +, r + n for "B - n = r" and n - r
        // for "n - B = r"; e.g. 10 - B = 2.75 gives 7.25, and the step checked is 10 - 7.25.
        const mpq_class box = op == "+"  ? mpq_class(r - n)
                              : boxFirst ? mpq_class(r + n)
                                         : mpq_class(n - r);
        if (boxFirst)
            step(Text(box), op, tokens[2]);
        else
            step(tokens[0], op, Text(box));
        worked.results = {box, r};
        return worked;
    }
    mpq_class running = Value(tokens[0]);
    std::string runningText = tokens[0];
    // Each operator is paired with the operand after it and worked left to right as written; the
    // trailing "=" is never paired, since i + 1 must stay below the token count.
    for (std::size_t i = 1; i + 1 < tokens.size(); i += 2) {
        const std::string& op = tokens[i];
        const mpq_class v = Value(tokens[i + 1]);
        if (op == "+" || op == "-") {
            step(runningText, op, tokens[i + 1]);
            running = op == "+" ? mpq_class(running + v) : mpq_class(running - v);
            // The running value is written out so the next + or - step regroups against its
            // digits.
            runningText = Text(running);
        } else if (op == "\u00D7") {
            running *= v;
        } else {
            running /= v;
            running.canonicalize();
            worked.wholeQuotients.push_back(running.get_den() == 1);
        }
        worked.results.push_back(running);
    }
    // Only a bare "a ÷ b =" of whole numbers can have a remainder, e.g. 7 ÷ 2, where 7 mod 2 is 1.
    if (tokens.size() == 4 && tokens[1] == "\u00F7")
        worked.remainder = Value(tokens[0]).get_den() == 1 && Value(tokens[2]).get_den() == 1 &&
                           mpz_class(Value(tokens[0]).get_num() % Value(tokens[2]).get_num()) != 0;
    return worked;
}

} // namespace

// Whether the text meets the conditions, by the evaluation above.
bool Satisfies(const std::string& text, ProblemType type, const Difficulty& d) {
    if (type == ProblemType::ptDecompose)
        return true;
    const Worked w = Work(text);
    // None rejects any step that regroups and Every requires each to; any other regroup setting
    // lets all steps pass.
    for (const bool regroups : w.regroups)
        if ((d.regroup == Regroup::None && regroups) || (d.regroup == Regroup::Every && !regroups))
            return false;
    if (d.maxResult)
        for (const mpq_class& r : w.results)
            if (r > mpq_class(static_cast<long>(*d.maxResult)))
                return false;
    if (d.division == DivisionRule::Exact)
        for (const bool whole : w.wholeQuotients)
            if (!whole)
                return false;
    // The remainder rule is held only against division problems.
    if (d.division == DivisionRule::Remainder && type == ProblemType::ptDivide && !w.remainder)
        return false;
    return true;
}

double ChiSquare(const std::map<std::string, int>& counts, int expected) {
    double chiSquare = 0;
    for (const auto& [text, count] : counts)
        chiSquare += (count - expected) * double(count - expected) / expected;
    return chiSquare;
}

double ChiSquareBound(double df) {
    const double z = 3.09;
    // z is the standard normal's upper 0.1% point; e.g. df = 9 gives about 28.06.
    return df * std::pow(1 - 2 / (9 * df) + z * std::sqrt(2 / (9 * df)), 3);
}

GenerationSettings TestSettings(ProblemType type, std::int32_t from, std::int32_t to,
                                DecimalMode decimals) {
    GenerationSettings settings;
    settings.problemType = type;
    settings.rangeFrom = from;
    settings.rangeTo = to;
    settings.decimalMode = decimals;
    // Both place counts are set whatever the decimal mode.
    settings.fixedPlaces = 2;
    settings.maxPlaces = 3;
    return settings;
}
