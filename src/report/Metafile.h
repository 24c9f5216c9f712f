// A recorded vector drawing with its size in page units (1 picture pixel
// per page unit). Pictures of page objects that cannot be text are kept in
// this form and rendered to a raster format only when written.
#pragma once

#include <QPicture>

namespace report {

struct TMetafile {
    QPicture Picture;
    int Width = 0; // page units; 0 for an empty metafile
    int Height = 0;

    bool IsEmpty() const { return Width == 0 || Height == 0; }
};

} // namespace report
