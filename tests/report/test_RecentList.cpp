// The list of values used last: finding makes a value the newest, and a
// full list drops its oldest.
#include "report/RecentList.h"

#include <gtest/gtest.h>

using report::TRecentList;

namespace {

template <std::size_t Limit> bool Holds(const TRecentList<int, Limit>& list, int value) {
    return list.Find([&](int v) { return v == value; }) != nullptr;
}

} // namespace

TEST(RecentList, TheValueUsedLongestAgoFallsOutWhenFull) {
    TRecentList<int, 3> list;
    EXPECT_EQ(list.Use([](int) { return true; }), nullptr);
    list.Add(1);
    list.Add(2);
    list.Add(3);
    // Using 1 makes it the newest, so 2 is the one that goes.
    ASSERT_NE(list.Use([](int v) { return v == 1; }), nullptr);
    EXPECT_EQ(list.Add(4), 4);
    EXPECT_TRUE(Holds(list, 1));
    EXPECT_FALSE(Holds(list, 2));
    EXPECT_TRUE(Holds(list, 3));
    EXPECT_TRUE(Holds(list, 4));
    // Finding leaves the order: 3 is still the oldest.
    ASSERT_NE(list.Find([](int v) { return v == 3; }), nullptr);
    list.Add(5);
    EXPECT_FALSE(Holds(list, 3));
    list.Clear();
    EXPECT_FALSE(Holds(list, 1));
}

TEST(RecentList, AValueFoundCanBeChangedInPlace) {
    TRecentList<int, 2> list;
    list.Add(7);
    *list.Use([](int v) { return v == 7; }) = 8;
    EXPECT_TRUE(Holds(list, 8));
    EXPECT_FALSE(Holds(list, 7));
}
