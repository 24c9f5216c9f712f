// The table of problem kinds: everything the program knows of a kind of
// problem, one row a kind, indexed by ProblemType. Callers look a fact up
// here instead of switching on the kind; adding a kind is one row here plus
// its generator.
#pragma once

#include "problems/ColumnRules.h"
#include "problems/GenerationSettings.h"
#include "problems/Generators.h"

#include <array>
#include <span>
#include <stdexcept>
#include <string_view>

// The worksheet a kind is laid out on (unless top-student), by the sheets'
// names: the numbers above figures, 12 two-operand + and - problems a page,
// or 9 longer problems a page (× and ÷, chains, mixes).
enum class TSheetFamily { sfDecompose, sfAddSub, sfMulDiv };

// The operations a kind's problems hold.
enum class TOperations {
    opNone,    // a bare number
    opAddSub,  // + and - only
    opMulDiv,  // × and ÷ only
    opAllFour, // a + - form or a × ÷ form, by the form bits (VariantMultiplicative)
};

// The order the generator keeps among whole operands a, b, c as
// ComposeProblem takes them, and among them as shown with their decimals.
enum class TOperandOrder {
    ooFree,                // none
    ooFirstNotBelowSecond, // a ≥ b (whole ones swapped into it)
    ooChainDifference,     // a - b ≥ 0 and a - b - c ≥ 0
    ooMixed,               // a ≥ b, and b (the divisor of a × ÷ form) never 0
    ooQuotient,            // divisor b never 0, dividend a 0 or at least b
};

// What the child writes as the answer: the number after "=", the number in
// the box, a quotient with its remainder ("q……r") when whole operands leave
// one, or two whole numbers from 0 up that make the number (a
// decomposition: many pairs are right, so it has no one answer).
enum class TAnswerForm { afNumber, afBox, afQuotient, afParts };

// How whole problems with whole quotients are drawn under "division exact":
// not at all, by counted quotient pairs (or by the divisor's factors below
// 0), by the factors of the divisor, or the × ÷ forms so beside the counted
// + - forms.
enum class TExactDraw { edNone, edQuotients, edProducts, edMixed };

// The teacher's conditions that apply to the kind.
struct TKindConditions {
    bool Regroup = false;           // carrying and borrowing
    bool MaxResult = false;         // a bound on results
    bool DivisionExact = false;     // whole quotients
    bool DivisionRemainder = false; // a remainder left
};

// Draws one problem of the kind with its form, from the settings' range.
using TGenerator = Problem (*)(const GenerationSettings& settings, TRandomSource& random,
                               std::string_view decimalSeparator);

struct TProblemKind {
    ProblemType Type;
    std::string_view Word;            // the CLI's --type word
    std::string_view Skill;           // a short name of the skill, as the window lists it
    std::string_view Title;           // the worksheet's title
    std::string_view TopStudentTitle; // the top-student worksheet's title
    TSheetFamily Sheet;
    bool TopStudent;        // has a top-student worksheet
    TOperations Operations; // the operators it writes
    int Operands;           // operands drawn: 1 to 3
    int Forms;              // forms picked at random: 1, 2 or 4
    bool Swaps;             // whole a and b are swapped to keep a ≥ b
    TOperandOrder Order;
    bool Decimals; // operands may carry decimals
    TGenerator Generator;
    TKindConditions Conditions;
    TExactDraw ExactDraw;
    // The rules of its + - forms under "no carry or borrow", by form bits;
    // for a kind with × ÷ forms beside them, those of the + - forms alone.
    std::span<const TColumnRule> ColumnRules;
    TAnswerForm Answer;
};

// clang-format off
inline constexpr std::array<TProblemKind, ProblemTypeCount> ProblemKinds = {{
    {ProblemType::ptDecompose, "decompose", "分解", "数的分解", "数的分解",
     TSheetFamily::sfDecompose, false, TOperations::opNone, 1, 1, false, TOperandOrder::ooFree,
     false, DrawDecomposeProblem, {false, false, false, false}, TExactDraw::edNone, {},
     TAnswerForm::afParts},
    {ProblemType::ptAdd, "add", "加法", "加法列竖式计算", "加法运算",
     TSheetFamily::sfAddSub, true, TOperations::opAddSub, 2, 1, false, TOperandOrder::ooFree,
     true, DrawAddSubProblem, {true, true, false, false}, TExactDraw::edNone, AddColumnRules,
     TAnswerForm::afNumber},
    {ProblemType::ptSubtract, "subtract", "减法", "减法列竖式计算", "减法运算",
     TSheetFamily::sfAddSub, true, TOperations::opAddSub, 2, 1, true,
     TOperandOrder::ooFirstNotBelowSecond, true, DrawAddSubProblem, {true, true, false, false},
     TExactDraw::edNone, SubtractColumnRules, TAnswerForm::afNumber},
    {ProblemType::ptChainAdd, "chain-add", "连续加法", "连续加法列竖式计算", "连续加法运算",
     TSheetFamily::sfMulDiv, true, TOperations::opAddSub, 3, 1, false, TOperandOrder::ooFree,
     true, DrawAddSubProblem, {true, true, false, false}, TExactDraw::edNone,
     ChainAddColumnRules, TAnswerForm::afNumber},
    {ProblemType::ptChainSubtract, "chain-subtract", "连续减法", "连续减法列竖式计算",
     "连续减法运算", TSheetFamily::sfMulDiv, true, TOperations::opAddSub, 3, 1, true,
     TOperandOrder::ooChainDifference, true, DrawAddSubProblem, {true, true, false, false},
     TExactDraw::edNone, ChainSubtractColumnRules, TAnswerForm::afNumber},
    {ProblemType::ptAddSubMix, "add-sub-mix", "加减混合", "加减混合列竖式计算", "加减混合运算",
     TSheetFamily::sfMulDiv, true, TOperations::opAddSub, 3, 2, true, TOperandOrder::ooMixed,
     true, DrawMixedProblem, {true, true, false, false}, TExactDraw::edNone,
     AddSubMixColumnRules, TAnswerForm::afNumber},
    {ProblemType::ptReverseAdd, "reverse-add", "逆向加法", "逆向加法计算", "逆向加法运算",
     TSheetFamily::sfAddSub, true, TOperations::opAddSub, 2, 2, true,
     TOperandOrder::ooFirstNotBelowSecond, true, DrawReverseProblem, {true, true, false, false},
     TExactDraw::edNone, ReverseAddColumnRules, TAnswerForm::afBox},
    {ProblemType::ptReverseSubtract, "reverse-subtract", "逆向减法", "逆向减法计算",
     "逆向减法运算", TSheetFamily::sfAddSub, true, TOperations::opAddSub, 2, 2, true,
     TOperandOrder::ooFirstNotBelowSecond, true, DrawReverseProblem, {true, true, false, false},
     TExactDraw::edNone, ReverseSubtractColumnRules, TAnswerForm::afBox},
    {ProblemType::ptMultiply, "multiply", "乘法", "乘法列竖式计算", "乘法运算",
     TSheetFamily::sfMulDiv, true, TOperations::opMulDiv, 2, 1, false, TOperandOrder::ooFree,
     true, DrawMultiplyProblem, {false, true, false, false}, TExactDraw::edNone, {},
     TAnswerForm::afNumber},
    {ProblemType::ptDivide, "divide", "除法", "除法列竖式计算", "除法运算",
     TSheetFamily::sfMulDiv, true, TOperations::opMulDiv, 2, 1, false, TOperandOrder::ooQuotient,
     true, DrawDivideProblem, {false, true, true, true}, TExactDraw::edQuotients, {},
     TAnswerForm::afQuotient},
    {ProblemType::ptMulDivMix, "mul-div-mix", "乘除混合", "乘除混合列竖式计算", "乘除混合运算",
     TSheetFamily::sfMulDiv, true, TOperations::opMulDiv, 3, 2, true, TOperandOrder::ooMixed,
     true, DrawMixedProblem, {false, true, true, false}, TExactDraw::edProducts, {},
     TAnswerForm::afNumber},
    {ProblemType::ptFourOpMix, "four-op-mix", "加减乘除混合", "加减乘除混合列竖式计算",
     "加减乘除混合运算", TSheetFamily::sfMulDiv, true, TOperations::opAllFour, 3, 4, true,
     TOperandOrder::ooMixed, true, DrawMixedProblem, {true, true, true, false},
     TExactDraw::edMixed, AddSubMixColumnRules, TAnswerForm::afNumber},
}};
// clang-format on

// Every row stands at the index of its kind.
static_assert([] {
    for (int i = 0; i < ProblemTypeCount; ++i)
        if (static_cast<int>(ProblemKinds[static_cast<std::size_t>(i)].Type) != i)
            return false;
    return true;
}());

// The row of a kind; throws std::invalid_argument for a value that names none.
inline const TProblemKind& KindOf(ProblemType type) {
    const auto index = static_cast<std::size_t>(type);
    if (index >= ProblemKinds.size())
        throw std::invalid_argument("unknown problem type");
    return ProblemKinds[index];
}

// Whether a problem of the kind with these form bits is of the × ÷ kind.
inline bool IsMultiplicative(const TProblemKind& kind, int variant) {
    return kind.Operations == TOperations::opMulDiv ||
           (kind.Operations == TOperations::opAllFour && (variant & VariantMultiplicative) != 0);
}
