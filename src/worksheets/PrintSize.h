// The print sizes of a worksheet's problems: the word the command line
// takes, the caption the window shows and how much larger than the
// template's the problems' text is. Larger print puts fewer problems on a
// page; the top-student sheet keeps its density.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace worksheets {

enum class TPrintSize { psNormal, psLarge, psExtraLarge };

struct TPrintSizeRow {
    TPrintSize Size;
    std::string_view Word;   // --print-size
    const char16_t* Caption; // 字号
    double Scale;            // of the template's text
};

inline constexpr std::array<TPrintSizeRow, 3> PrintSizes = {{
    {TPrintSize::psNormal, "normal", u"标准", 1.0},
    {TPrintSize::psLarge, "large", u"大", 1.3},
    {TPrintSize::psExtraLarge, "xlarge", u"特大", 1.6},
}};

inline const TPrintSizeRow& PrintSizeRow(TPrintSize size) {
    return PrintSizes[static_cast<std::size_t>(size)];
}

// The size a word names; none for a word of no size.
inline std::optional<TPrintSize> PrintSizeOfWord(std::string_view word) {
    for (const TPrintSizeRow& row : PrintSizes)
        if (row.Word == word)
            return row.Size;
    return std::nullopt;
}

} // namespace worksheets
