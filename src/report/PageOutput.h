// Prepared pages as files: one PDF of all pages (vector text), or one PNG
// per page. Every file is written to a temporary file beside its target and
// renamed into place when whole, so a failed write leaves nothing behind; a
// target that is not a regular file (a pipe, a device) is written to
// directly. Both stop before the next page once the progress reports that
// the user cancelled.
#pragma once

#include "base/Failure.h"
#include "report/PageSequence.h"
#include "report/Progress.h"

#include <QString>

class QPagedPaintDevice;

namespace report {

// Nothing when written whole; otherwise fcWrite, its message naming the
// file and why (Path the file), or fcStopped when the progress was cancelled.
using TOutputResult = base::TExpected<void>;

// Writes every page, in order, with the paper size of each page; ticks
// `progress` once a page.
TOutputResult WritePdf(const TPreparedPages& pages, const QString& fileName, const QString& title,
                       TProgress* progress = nullptr);
TOutputResult WritePdf(TPageSequence& pages, const QString& fileName, const QString& title,
                       TProgress* progress = nullptr);

// Writes page-001.png, page-002.png, ... into `folder` (made when missing)
// at `dpi` dots per inch, ticking `progress` once a page, then removes the
// pages beyond these that an earlier, longer run left. Whole or nothing:
// the pages go into a temporary folder inside `folder` and are moved over
// the folder's pages only once every page is written, so a failed or
// cancelled run leaves the folder as it was (and removes it again when it
// made it). A page name that is not a regular file (a pipe) is written to
// in place.
TOutputResult WritePngs(const TPreparedPages& pages, const QString& folder, double dpi,
                        TProgress* progress = nullptr);
TOutputResult WritePngsWhole(TPageSequence& pages, const QString& folder, double dpi,
                             TProgress* progress = nullptr);

// Paints every page on `device` (a printer), each on a sheet of its own at
// the device's resolution, ticking `progress` once a page; the device's
// paper stays as the caller set it. fcPrinter when the device cannot start
// or finish, fcStopped when cancelled.
TOutputResult WriteDevice(TPageSequence& pages, QPagedPaintDevice& device,
                          TProgress* progress = nullptr);

// The name of the PNG file of page `index` (from 0): "page-001.png".
QString PngFileName(int index);

} // namespace report
