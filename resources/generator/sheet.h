// The contact sheet: every picture, as its file will look, on one PNG with
// its file name under it.
#pragma once

#include "common.h"

namespace pics {

struct SheetOptions {
    QString output;
    int zoom = 1;      // whole-pixel enlargement, to check small pictures
    QString only;      // keep the pictures whose label contains this text
    bool checker = false;  // checkerboard behind instead of table cloth
};

bool writeSheet(const PictureList& list, const SheetOptions& opt);

}  // namespace pics
