#pragma once
#include <QString>
#include <array>

namespace jc {

// Deletes the words of the filter list from a received chat line, in order.
QString FilterChatText(const QString& text);

// The first four entries of the list are persons' names that the deployment
// sets; empty entries delete nothing.
extern std::array<QString, 4> FilteredNames;

} // namespace jc
