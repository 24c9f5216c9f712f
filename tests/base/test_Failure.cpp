// The result type: a value or a failure, never both, and the failure keeps
// everything it was made with.
#include "base/Failure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using base::TExpected;
using base::TFailure;
using base::TFailureCode;

// Half turns an odd number into an fcInput failure whose message names it, so 7 gives "7 is odd",
// and an even number into its half, so 8 gives 4.
TExpected<int> Half(int n) {
    if (n % 2 != 0)
        return base::Failure(TFailureCode::fcInput, std::to_string(n) + " is odd");
    return n / 2;
}

TEST(Expected, HoldsTheValueOrTheFailure) {
    const TExpected<int> half = Half(8);
    ASSERT_TRUE(half.Ok());
    EXPECT_EQ(*half, 4);
    const TExpected<int> odd = Half(7);
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.Error().Code, TFailureCode::fcInput);
    EXPECT_EQ(odd.Error().Message, "7 is odd");
}

TEST(Expected, AFailureKeepsItsPathAndErrno) {
    const TExpected<void> written =
        base::Failure(TFailureCode::fcWrite, "disk full", "/tmp/a.pdf", 28);
    ASSERT_FALSE(written.Ok());
    EXPECT_EQ(written.Error(), (TFailure{TFailureCode::fcWrite, "disk full", "/tmp/a.pdf", 28}));
    // A default-made TExpected<void> counts as Ok.
    EXPECT_TRUE(TExpected<void>().Ok());
}

TEST(Expected, MovesAValueThatCannotBeCopied) {
    TExpected<std::unique_ptr<int>> held = std::make_unique<int>(5);
    ASSERT_TRUE(held);
    // Value() is called on an rvalue, so the move-only unique_ptr comes out by move and not by
    // copy.
    const std::unique_ptr<int> taken = std::move(held).Value();
    EXPECT_EQ(*taken, 5);
}

} // namespace
