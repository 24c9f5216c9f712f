#include "worksheets/WorksheetRule.h"

#include <array>

namespace worksheets {

namespace {

// By type: the title on the worksheet without and with top-student mode.
struct TTitles {
    const char16_t* Normal;
    const char16_t* TopStudent;
};
constexpr std::array<TTitles, ProblemTypeCount> Titles = {{
    {u"数的分解", u"数的分解"},
    {u"加法列竖式计算", u"加法运算"},
    {u"减法列竖式计算", u"减法运算"},
    {u"连续加法列竖式计算", u"连续加法运算"},
    {u"连续减法列竖式计算", u"连续减法运算"},
    {u"加减混合列竖式计算", u"加减混合运算"},
    {u"逆向加法计算", u"逆向加法运算"},
    {u"逆向减法计算", u"逆向减法运算"},
    {u"乘法列竖式计算", u"乘法运算"},
    {u"除法列竖式计算", u"除法运算"},
    {u"乘除混合列竖式计算", u"乘除混合运算"},
    {u"加减乘除混合列竖式计算", u"加减乘除混合运算"},
}};

} // namespace

int WorksheetCapacity(TWorksheetKind kind) {
    switch (kind) {
    case TWorksheetKind::wkJiajian:
        return 12;
    case TWorksheetKind::wkChengchu:
        return 9;
    case TWorksheetKind::wkFenjie:
        return 24;
    case TWorksheetKind::wkFengkuang:
        return 93;
    }
    return 1;
}

TWorksheetChoice ChooseWorksheet(ProblemType type, bool topStudent) {
    TWorksheetKind kind = TWorksheetKind::wkChengchu;
    switch (type) {
    case ProblemType::ptDecompose:
        kind = TWorksheetKind::wkFenjie;
        topStudent = false; // decomposition has no top-student worksheet
        break;
    case ProblemType::ptAdd:
    case ProblemType::ptSubtract:
    case ProblemType::ptReverseAdd:
    case ProblemType::ptReverseSubtract:
        kind = TWorksheetKind::wkJiajian;
        break;
    default:
        break;
    }
    if (topStudent)
        kind = TWorksheetKind::wkFengkuang;
    const TTitles& titles = Titles[static_cast<std::size_t>(type)];
    return {kind, QString::fromUtf16(topStudent ? titles.TopStudent : titles.Normal),
            WorksheetCapacity(kind)};
}

int PageCount(long long count, int capacity) {
    if (capacity <= 0 || count <= capacity)
        return 1;
    return static_cast<int>((count + capacity - 1) / capacity);
}

} // namespace worksheets
