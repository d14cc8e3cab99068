#pragma once
// Tile codes, picture indexes and the picture-id tables, and putting a GIF
// resource on a control.
#include <QString>
#include <array>

namespace jc {

class Image;

// Tile index 0..35 of a tile code: suit index x 9 + rank - 1.
int TileIndex(int tileCode);

// The picture-id tables, decimal resource ids as text.
extern std::array<QString, 20> ButtonPics;
extern std::array<QString, 180> TilePics;
extern std::array<QString, 18> OperationPics;
extern std::array<QString, 16> DicePics;
extern std::array<QString, 8> WordPics;
extern std::array<QString, 20> PortraitPics;
extern std::array<QString, 8> DialogPics;
extern std::array<QString, 4> CompassPics;

// Fills the tables for the current ScaleX.
void InitPictureIds();

// Writes the raw bytes of resource id of type kind to path; false on any
// failure, with nothing raised.
bool SaveResourceToFile(int id, const QString& kind, const QString& path);

// Shows picture index pic (0..179) on MJ_Image(img) and makes it visible.
void SetTilePicture(int img, int pic);
// Shows GIF resource resId on MJ_Image(img) and makes it visible.
void SetPictureById(int img, int resId);
// Puts GIF resource id on any image; a missing resource leaves it as it was.
// Returns whether the picture was put on.
bool LoadResourcePicture(Image& target, int resId);
// The same with an id from a picture-id table ("1500" has no resource).
bool LoadResourcePicture(Image& target, const QString& resId);

// The Chinese name of a tile (suit is the suit bit).
QString TileName(int rank, int suit);

} // namespace jc
