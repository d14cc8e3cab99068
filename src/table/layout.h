#pragma once
// The start-up layout of the table: portraits, buttons, captions and ready
// marks; then the clock, claim buttons, tile images, dice store, system lines,
// chat box and banner.
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

namespace jc {

void LayoutSeatsAndButtons();
void LayoutPlayerLabels();
void LayoutActionsAndChat();

// Whether the screen is one the table was drawn for (1024x768, 800x600),
// where the table fills the main window.
bool TableFillsScreen();
// The table that centres, fractions and pop-ups are placed by, in the main
// window's client pixels: the table area as start-up sized it to the screen,
// on a screen the table was drawn for; on any other, the table the layout
// draws from the top-left corner.
QRectF TableRect();
// The same rectangle in screen pixels, for the pop-up windows.
QRect TableRectOnScreen();
// The top-left corner of a width x height picture centred on the table.
QPointF CentredOnTable(float width, float height);
// The screen position of a pop-up of this size centred over the table.
QPoint PopUpCentredOnTable(QSize size);

} // namespace jc
