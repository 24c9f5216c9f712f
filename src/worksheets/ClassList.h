// A class list: the pupils' names, one a line, read from UTF-8 text. Blank
// lines and the blanks around a name are ignored, a byte-order mark is
// accepted and a name may stand twice (the two pupils keep their places). A
// text that cannot be a list is refused with a message naming its line.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace worksheets {

inline constexpr int MaxClassSize = 200; // names a list holds at most
inline constexpr int MaxNameLength = 20; // characters of a name at most
// Bytes a list file may have: the largest list in four-byte characters,
// with room for blank lines and blanks, and far below what harms memory.
inline constexpr int MaxClassListBytes = 64 * 1024;

struct TClassList {
    QStringList Names; // in list order; none when refused
    QString Error;     // the refusal, in Chinese; empty when the list was read

    bool Ok() const { return Error.isEmpty(); }
};

// Reads a list: refused when a line is not UTF-8 or holds a control
// character, when a name is longer than MaxNameLength characters, when
// there are more than MaxClassSize names, or when there is none.
TClassList ReadClassList(const QByteArray& text);

// Reads the list in a file; refused as above, when it cannot be read, or
// when it is longer than MaxClassListBytes (only so much of it is read).
// `stopped` is asked while the file (a pipe) has no data yet; true ends the
// wait, refusing the list.
TClassList ReadClassListFile(const QString& fileName, const std::function<bool()>& stopped = {});

} // namespace worksheets
