// A drawn set of problems as a value: the settings it was drawn with, the
// seed, and for each problem its text, form, answer and fact key. Drawing a
// set checks the request's texts and conditions and touches nothing else;
// binding it to a worksheet is the business of the layer above.
#pragma once

#include "base/Failure.h"
#include "problems/GenerationSettings.h"
#include "problems/ProblemForm.h"
#include "problems/RandomSource.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The most problems one set holds.
inline constexpr int MaxProblemCount = 100000;

struct TDrawnProblem {
    std::string Text; // as the worksheet shows it
    ProblemForm Form;
    std::string Answer;    // with answers: the answer as the answer key shows it
    std::string FactKey;   // the problem as written, blanks removed, "□" for the box
    bool Included = false; // given with the request, not drawn
};

// What the user asked for, as typed (UTF-8).
struct TProblemRequest {
    std::string StartText; // range start
    std::string EndText;   // range end
    std::string CountText; // number of problems
    ProblemType Type = ProblemType::ptDecompose;
    bool TopStudent = false;
    DecimalMode Decimals = DecimalMode::None;
    int FixedPlaces = 2;
    int MaxPlaces = 2;
    bool Answers = false;  // work out every answer; none for a kind without one
    Difficulty Conditions; // carrying, bound on results, division, no repeats
    // The seed the caller's random source was started from, kept in the set.
    std::optional<std::uint64_t> Seed;
    // Asked before each problem is drawn; true stops the draw (fcStopped).
    // Empty: the draw runs to its end.
    std::function<bool()> Stopped;
    // Problems the set holds in place of drawn ones (at most the count): at
    // positions drawn from the random source after the draw, so that the
    // drawn problems stay those of the same request without them; where a
    // drawn problem is one of them, there first, so that none stands twice.
    std::vector<TDrawnProblem> Included;
};

struct TProblemSet {
    GenerationSettings Settings;
    Difficulty Conditions; // as requested
    bool TopStudent = false;
    bool Answers = false; // answers were worked out (never for a kind without one)
    std::optional<std::uint64_t> Seed;
    std::string DecimalSeparator = "."; // of the problems' texts and answers
    std::vector<TDrawnProblem> Problems;
    // How many distinct problems meet the settings, when the draw counted
    // them (it does under most conditions); -1 when it did not.
    std::int64_t DistinctCount = -1;
};

// The drawn set, or why none was drawn: the typed texts refused (fcInput,
// fcNotANumber with "'x' is not a valid integer value."), the conditions
// that cannot be met (fcConditions), the stop asked for (fcStopped).
using TDrawResult = base::TExpected<TProblemSet>;

// The settings and count of a request, or the refusal of its texts that
// DrawProblemSet gives (conditions unchecked).
struct TRequestedSettings {
    GenerationSettings Settings;
    int Count = 0;
};
base::TExpected<TRequestedSettings> RequestedSettings(const TProblemRequest& request);

// Checks, in order: start not empty, end not empty, start, end and count
// whole numbers, start below end, count at most MaxProblemCount (a count
// below 0 draws nothing, as 0 does), then whether the difficulty conditions
// can be met for that many problems; then draws the problems with the
// kind's generator under the conditions. Decimals are written with
// `decimalSeparator`.
TDrawResult DrawProblemSet(const TProblemRequest& request, TRandomSource& random,
                           std::string_view decimalSeparator);

// The key of a problem that stays the same wherever and whenever it is
// drawn: its text without blanks, "□" for the box, "." as the decimal
// separator.
std::string FactKey(std::string_view text, std::string_view decimalSeparator);
