// The folder where an export keeps its temporary files: the one configured,
// else the system's (TMPDIR, else /tmp). A folder that is missing or is not a
// folder is reported here, so that nothing is made in a wrong place (a
// missing TMPDIR would otherwise turn into the root or the current folder).
#pragma once

#include <QString>

namespace report {

// The absolute path of the temporary folder to use; `configured` empty means
// the system's. Raises TReportError naming the folder when it does not exist
// or is not a folder.
QString TemporaryFolder(const QString& configured);

} // namespace report
