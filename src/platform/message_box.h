#pragma once
// Modal message boxes with one button, 确定. Tests and the diagnostics hook can
// replace how a box is shown.
#include <QRect>
#include <QString>
#include <functional>

namespace jc {

// Shows text with a title and waits for its button. An empty title means
// the program's own, 霁川麻将.
void MsgBox(const QString& text, const QString& title = QString());

using MessageBoxHandler = std::function<void(const QString& text, const QString& title)>;
// Replaces how boxes are shown (nullptr restores the real dialog).
void SetMessageBoxHandler(MessageBoxHandler handler);

// The rectangle, in screen pixels, that boxes are centred over; an empty one
// (or none) leaves them where the system puts them.
void SetMessageBoxArea(std::function<QRect()> area);

} // namespace jc
