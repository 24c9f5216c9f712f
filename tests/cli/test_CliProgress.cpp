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

} // namespace
