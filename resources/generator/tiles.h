// Mahjong tiles: faces, bodies and backs at every size and orientation.
#pragma once

#include "common.h"

namespace pics {

// Paints the face of tile index t (0..6 honours, 9..17 bamboo, 18..26
// characters, 27..35 dots) into rect, the face's top pointing along
// rotation (0 up, 90 right, 180 down, -90 left). The drawing is laid out on
// an upright 60×80 face and stretched to the rect, which gives lying tiles
// their foreshortened look.
void paintTileFace(QPainter& p, int t, const QRectF& rect, int rotation);

// A tile lying face up, w×h, its thickness band of height band at the bottom.
QImage lyingTile(int w, int h, int band, int t, int rotation);
// A tile lying face down.
QImage lyingBack(int w, int h, int band);
// A standing tile showing its face, the top edge seen from above.
QImage standingTile(int w, int h, int top, int t);
// A standing tile showing its back.
QImage standingBack(int w, int h, int top);
// A standing tile seen from its side; faceLeft when its face points left.
QImage sideTile(int w, int h, bool faceLeft);

}  // namespace pics
