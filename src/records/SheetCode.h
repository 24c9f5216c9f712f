// The code a recorded sheet is found by: 6 characters from an alphabet that
// leaves out the look-alikes 0, O, 1, I and L.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string_view>

namespace records {

inline constexpr std::string_view SheetCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr int SheetCodeLength = 6;

// A fresh code from the system's random source.
QString RandomSheetCode();

// The code as typed, upper-cased and without blanks, when it can be one.
std::optional<QString> NormalSheetCode(const QString& typed);

// Where new codes come from; tests give their own.
using TCodeSource = std::function<QString()>;

} // namespace records
