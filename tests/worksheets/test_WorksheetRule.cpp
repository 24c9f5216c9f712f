/*
 * Checks the worksheet rule: which sheet kind, title and per-page capacity each problem type gets
 * with and without the top-student flag, and how many pages a count of problems fills at a given
 * capacity.
 */
#include "worksheets/WorksheetRule.h"

#include <gtest/gtest.h>

using namespace worksheets;

namespace {

TEST(WorksheetRule, PicksWorksheetTitleAndCapacityByTypeAndMode) {
    using K = TWorksheetKind;
    const struct {
        int type;
        bool topStudent;
        K kind;
        const char* title;
        int capacity;
    } cases[] = {
        {0, false, K::wkFenjie, "数的分解", 24},
        {0, true, K::wkFenjie, "数的分解", 24},
        {1, false, K::wkJiajian, "加法列竖式计算", 12},
        {1, true, K::wkFengkuang, "加法运算", 93},
        {2, false, K::wkJiajian, "减法列竖式计算", 12},
        {3, false, K::wkChengchu, "连续加法列竖式计算", 9},
        {4, false, K::wkChengchu, "连续减法列竖式计算", 9},
        {5, false, K::wkChengchu, "加减混合列竖式计算", 9},
        {5, true, K::wkFengkuang, "加减混合运算", 93},
        {6, false, K::wkJiajian, "逆向加法计算", 12},
        {7, false, K::wkJiajian, "逆向减法计算", 12},
        {7, true, K::wkFengkuang, "逆向减法运算", 93},
        {8, false, K::wkChengchu, "乘法列竖式计算", 9},
        {8, true, K::wkFengkuang, "乘法运算", 93},
        {9, false, K::wkChengchu, "除法列竖式计算", 9},
        {10, false, K::wkChengchu, "乘除混合列竖式计算", 9},
        {11, false, K::wkChengchu, "加减乘除混合列竖式计算", 9},
        {11, true, K::wkFengkuang, "加减乘除混合运算", 93},
    };
    // Top-student mode moves types 1, 5, 7, 8 and 11 to the 93-problem fengkuang sheet, with a
    // title that drops the column-calculation wording; for type 0 it changes neither kind nor
    // capacity.
    for (const auto& c : cases) {
        const TWorksheetChoice choice =
            ChooseWorksheet(static_cast<ProblemType>(c.type), c.topStudent);
        EXPECT_EQ(choice.Kind, c.kind) << c.type << ' ' << c.topStudent;
        EXPECT_EQ(choice.Title, QString::fromUtf8(c.title)) << c.type << ' ' << c.topStudent;
        EXPECT_EQ(choice.Capacity, c.capacity) << c.type << ' ' << c.topStudent;
    }
}

TEST(WorksheetRule, CountsPagesByCapacity) {
    const struct {
        long long count;
        int capacity;
        int pages;
    } cases[] = {
        {0, 24, 1},  {-5, 24, 1}, {1, 24, 1},         {24, 24, 1},        {25, 24, 2},
        {12, 12, 1}, {13, 12, 2}, {9, 9, 1},          {1000, 9, 112},     {1000, 93, 11},
        {94, 93, 2}, {93, 93, 1}, {100000, 24, 4167}, {100000, 93, 1076},
    };
    // Pages are the count divided by the capacity and rounded up, never fewer than one: 0 and -5
    // give 1, 25 on 24 gives 2, and 1000 on 93 gives 11, since 10 pages hold only 930.
    for (const auto& c : cases)
        EXPECT_EQ(PageCount(c.count, c.capacity), c.pages) << c.count << '/' << c.capacity;
}

} // namespace
