#pragma once
// The pictures embedded in the executable: GIF resources keyed by their
// decimal id, and the pictures stored with the windows, keyed by name.
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace jc {

// True when the executable embeds a GIF resource with this id.
bool HasGifResource(int id);
// The raw bytes of GIF resource id; empty when there is none.
QByteArray GifResourceBytes(int id);
// The decoded picture of GIF resource id, decoded once and kept at one byte a
// pixel (the table holds a few hundred); a null image when there is none.
const QImage& GifResource(int id);
// A picture stored with a window ("table1024", "table800", "cursor", ...).
const QPixmap& WindowPicture(const QString& name);
// The same, kept in the form it is stored in: a palette picture stays at one
// byte a pixel, a quarter of a screen picture's memory. For the backgrounds.
const QImage& WindowImage(const QString& name);

} // namespace jc
