// Which wind the compass pictures show on which side: the data the compass is
// drawn from, apart from the drawing, so that tests can hold it against the
// table's seating.
#pragma once

#include <QPointF>
#include <QString>

#include <vector>

namespace pics {

// One wind disc: its centre as an offset from the plate's centre (y grows
// downwards), its character, and whether it is the own wind.
struct CompassMark {
    QPointF offset;
    QString wind;
    bool own = false;
};

// The compass pictures are resources 126..129, one for each own seat bit
// index 0..3 (seat bits 1, 2, 4, 8).
inline constexpr int kFirstCompassId = 126;
inline constexpr int kCompassCount = 4;

// The four discs of compass resource resId, the own one first; none for an
// id that is no compass picture.
std::vector<CompassMark> compassMarks(int resId);

}  // namespace pics
