#include "compass_layout.h"

namespace pics {

namespace {

// The winds by seat bit index, as the table names the seats.
const char16_t* const kWinds[4] = {u"北", u"西", u"南", u"东"};

}  // namespace

std::vector<CompassMark> compassMarks(int resId) {
    const int own = resId - kFirstCompassId;
    if (own < 0 || own >= kCompassCount) return {};
    // The table seats the next seat bit index on the right, the one after
    // across and the last on the left.
    const QPointF at[4] = {{0, 22}, {22, 0}, {0, -22}, {-22, 0}};
    std::vector<CompassMark> marks;
    for (int k = 0; k < 4; ++k) marks.push_back({at[k], QString::fromUtf16(kWinds[(own + k) % 4]), k == 0});
    return marks;
}

}  // namespace pics
