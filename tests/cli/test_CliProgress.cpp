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
    EXPECT_EQ(err.str(), "\r\033[K\rwait 0/3\rwait 1/3\rwait 2/3\r\033[K");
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
    const TDrawCounter counter{300};
    const std::function<bool()> stopped = DrawProgress(progress, counter);
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(stopped());
    EXPECT_EQ(err.str(), "\r\033[K\r请稍候… 0/300\r请稍候… 3/300\r请稍候… 6/300");
}

// A class set's draw shows the pupil before their problems, each pupil's
// count starting again from 0 on a cleared line, also in the copies a
// draw makes of the request; once the draw is over, the pages' redraws
// show nothing.
TEST(CliProgress, AClassSetDrawShowsThePupilAndTheirProblems) {
    std::ostringstream err;
    TCliProgress progress(err, true);
    TDrawCounter counter{200, 1, 12};
    const std::function<bool()> stopped = DrawProgress(progress, counter);
    std::function<bool()> first = stopped;
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(first());
    ++counter.Pupil;
    std::function<bool()> second = stopped;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(second());
    ++counter.Pupil;
    EXPECT_FALSE(first()); // the same copy, a new pupil
    EXPECT_EQ(err.str(), "\r\033[K\r请稍候… 1/12 0/200\r请稍候… 1/12 2/200\r请稍候… 1/12 4/200"
                         "\r\033[K\r请稍候… 2/12 0/200\r请稍候… 2/12 2/200"
                         "\r\033[K\r请稍候… 3/12 0/200");
    const std::string shown = err.str();
    counter.Shown = false;
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(stopped());
    EXPECT_EQ(err.str(), shown);
}

} // namespace
