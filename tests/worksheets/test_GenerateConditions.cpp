#include "worksheets/GenerateJob.h"

#include "support/GenerateRequest.h"

#include <gtest/gtest.h>

using namespace worksheets;

namespace {

// A request whose conditions cannot be met is refused before any problem is
// drawn: the problem list, the page count and the answers stay as they were.
TEST(GenerateConditions, ARefusalChangesNothing) {
    TWorksheets sheets;
    TRandomSource random(DeterministicClock(3));
    const TGenerateRequest request =
        testsupport::Request("1", "100", QStringLiteral("30"), ProblemType::ptMultiply);
    ASSERT_TRUE(RunGenerateJob(sheets, request, random, QStringLiteral(".")).Ok());
    const QStringList problems = sheets.Problems();
    const int pages = sheets.WorksheetPages();

    TGenerateRequest impossible =
        testsupport::Request("10", "20", QStringLiteral("400"), ProblemType::ptAdd);
    impossible.Conditions.maxResult = 5;
    const TGenerateResult result = RunGenerateJob(sheets, impossible, random, QStringLiteral("."));
    EXPECT_EQ(result.Error().Code, base::TFailureCode::fcConditions);
    EXPECT_FALSE(result.Error().Message.empty());
    EXPECT_EQ(sheets.Problems(), problems);
    EXPECT_EQ(sheets.WorksheetPages(), pages);

    impossible.Conditions.maxResult = 40; // now it can be met
    ASSERT_TRUE(RunGenerateJob(sheets, impossible, random, QStringLiteral(".")).Ok());
    EXPECT_EQ(sheets.Problems().size(), 400);
}

} // namespace
