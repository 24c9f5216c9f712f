#include "cli/CliProgress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(CliProgress, RewritesOneLineAndClearsItAtTheEnd) {
    std::ostringstream err;
    TCliProgress progress(err, true);
    progress.Start(3, QStringLiteral("wait"));
    progress.Tick();
    progress.Tick();
    progress.Finish();
    EXPECT_EQ(err.str(), "\rwait 0/3\rwait 1/3\rwait 2/3\r\033[K");
}

TEST(CliProgress, ShowsNothingWhenNotShown) {
    std::ostringstream err;
    TCliProgress progress(err, false);
    progress.Start(3, QStringLiteral("wait"));
    progress.Tick();
    progress.Finish();
    EXPECT_EQ(err.str(), "");
}

// While problems are drawn the line starts at the first and moves on every
// hundredth of the count; the draw goes on while no signal came.
TEST(CliProgress, ADrawShowsEveryHundredthOfItsCount) {
    std::ostringstream err;
    TCliProgress progress(err, true);
    const std::function<bool()> stopped = DrawProgress(progress, 300);
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(stopped());
    EXPECT_EQ(err.str(), "\r请稍候… 0/300\r请稍候… 3/300\r请稍候… 6/300");
}

} // namespace
