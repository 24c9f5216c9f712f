// What the practice tests share: the core application Qt SQL loads its
// driver through, and a drawn set with its answers worked out by the
// problems layer.
#pragma once

#include "problems/ProblemSet.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace practicetests {

class CoreApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "test_practice";
            static char* argv[] = {name, nullptr};
            static QCoreApplication application(argc, argv);
        }
    }
};

inline const bool CoreApplicationRegistered =
    (testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment), true);

// `count` sums from 1 to 50 with their answers, distinct so that each can
// be told by its text.
inline TProblemSet Sums(int count, std::uint64_t seed = 11) {
    TProblemRequest request;
    request.StartText = "1";
    request.EndText = "50";
    request.CountText = std::to_string(count);
    request.Type = ProblemType::ptAdd;
    request.Answers = true;
    request.Conditions.unique = true;
    request.Seed = seed;
    TRandomSource random(DeterministicClock(seed));
    TDrawResult drawn = DrawProblemSet(request, random, ".");
    EXPECT_TRUE(drawn.Ok());
    return drawn.Ok() ? std::move(drawn).Value() : TProblemSet{};
}

} // namespace practicetests
