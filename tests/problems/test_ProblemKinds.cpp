// The table of problem kinds against what its generators make: a row that
// names the wrong generator, operand count, operations, number of forms or
// answer form is caught here.
#include "problems/ProblemKinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

bool Additive(Operator op) {
    return op == Operator::Add || op == Operator::Subtract;
}

// The form's shape: its operators in order and the place of its box.
std::vector<int> Shape(const ProblemForm& form) {
    // The box position comes first, so two forms with the same operators but the box in different
    // places count as different shapes.
    std::vector<int> shape{form.box};
    for (int k = 0; k + 1 < form.operandCount; ++k)
        shape.push_back(static_cast<int>(form.operators[static_cast<std::size_t>(k)]));
    return shape;
}

TEST(ProblemKinds, EachRowDescribesTheProblemsItsGeneratorMakes) {
    std::set<std::string_view> words;
    for (const TProblemKind& kind : ProblemKinds) {
        const std::string name(kind.Word);
        // Each kind's word must be new; a second row with the same word fails here.
        EXPECT_TRUE(words.insert(kind.Word).second) << name;
        GenerationSettings settings;
        settings.problemType = kind.Type;
        settings.rangeFrom = 1;
        settings.rangeTo = 30;
        TRandomSource random(DeterministicClock(7));
        std::set<std::vector<int>> shapes;
        std::set<bool> multiplicative;
        // 400 draws from one seed must reach every form the row claims, or the shape count falls
        // short.
        for (int i = 0; i < 400; ++i) {
            const ProblemForm form = kind.Generator(settings, random, ".").form;
            ASSERT_EQ(form.type, kind.Type) << name;
            EXPECT_EQ(form.operandCount, kind.Operands) << name;
            // An operand box appears exactly when the row says the answer is a box.
            EXPECT_EQ(form.box >= 0, kind.Answer == TAnswerForm::afBox) << name;
            shapes.insert(Shape(form));
            std::set<bool> additive;
            for (int k = 0; k + 1 < form.operandCount; ++k)
                additive.insert(Additive(form.operators[static_cast<std::size_t>(k)]));
            EXPECT_LE(additive.size(), 1u) << name << ": + - and × ÷ in one problem";
            // Records whether this problem's operations were × and ÷ (true) or + and − (false); a
            // problem without operators adds nothing.
            if (!additive.empty())
                multiplicative.insert(!*additive.begin());
        }
        EXPECT_EQ(shapes.size(), static_cast<std::size_t>(kind.Forms)) << name;
        // opNone expects no operations to be seen, opAddSub only + and −, opMulDiv only × and ÷,
        // and any other value both.
        const std::set<bool> expected =
            kind.Operations == TOperations::opNone     ? std::set<bool>{}
            : kind.Operations == TOperations::opAddSub ? std::set<bool>{false}
            : kind.Operations == TOperations::opMulDiv ? std::set<bool>{true}
                                                       : std::set<bool>{false, true};
        EXPECT_EQ(multiplicative, expected) << name;
        if (kind.Operations == TOperations::opAddSub) {
            // Add and subtract kinds need one no-regroup rule per form.
            EXPECT_EQ(NoRegroupRules(kind.Type).size(), static_cast<std::size_t>(kind.Forms))
                << name;
        }
    }
}

TEST(ProblemKinds, AValueOutsideTheTableIsRefused) {
    // ProblemTypeCount is one past the last kind and −1 lies below the first; KindOf must throw
    // for both.
    EXPECT_THROW(KindOf(static_cast<ProblemType>(ProblemTypeCount)), std::invalid_argument);
    EXPECT_THROW(KindOf(static_cast<ProblemType>(-1)), std::invalid_argument);
}

} // namespace
