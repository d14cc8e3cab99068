/*
 * Renders the chosen pictures and arranges them in labelled rows under group headings on one PNG.
 * writeSheet works in three steps: it draws each picture into a Cell, works out positions and
 * total height, then creates the sheet and paints. The sheet image cannot be made earlier because
 * its height comes from the layout. cells and places are matched by index, so the layout loop must
 * add exactly one place per cell.
 */
#include "sheet.h"

#include "gif_writer.h"

#include <QFont>

#include <algorithm>

namespace pics {

namespace {

struct Cell {
    QImage image;
    QString label;
    QString group;
    QColor ground;  // what the picture is meant to lie on
};

QImage checkerboard(int w, int h) {
    QImage img = blankImage(w, h, QColor(200, 200, 200));
    QPainter p(&img);
    // Squares whose column and row numbers add up to an odd number are darkened; the painter clips
    // those that overhang the edge.
    for (int y = 0; y < h; y += 8)
        for (int x = 0; x < w; x += 8)
            if (((x / 8) + (y / 8)) % 2) p.fillRect(x, y, 8, 8, QColor(150, 150, 150));
    return img;
}

}  // namespace

bool writeSheet(const PictureList& list, const SheetOptions& opt) {
    std::vector<Cell> cells;
    for (const Picture& pic : list) {
        // An empty filter keeps everything; otherwise a case-sensitive match in label, path or
        // group is enough.
        if (!opt.only.isEmpty() && !pic.label.contains(opt.only) && !pic.path.contains(opt.only) &&
            !pic.group.contains(opt.only))
            continue;
        QImage img = pic.draw();
        // Takes the same colour reduction as writing the file does, so its losses and hard edges
        // show on the sheet.
        if (pic.kind != FileKind::Png) img = toImage(quantise(img, pic.matte));
        img = img.convertToFormat(QImage::Format_ARGB32);
        int z = opt.zoom;
        // Too wide an enlargement is dropped altogether: a width of 350 is kept at zoom 3 (1050)
        // but goes back to 1 at zoom 4 (1400).
        if (img.width() * z > 1100) z = 1;
        if (z > 1) img = img.scaled(img.width() * z, img.height() * z, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (img.width() > 1100)
            img = img.scaled(img.width() / 2, img.height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        cells.push_back({img, pic.label, pic.group, pic.matte});
    }
    if (cells.empty()) return false;

    // Gives 1400 at zoom 1 and 2800 at any higher zoom.
    const int sheetW = std::max(1400, 1400 * std::min(opt.zoom, 2));
    const int gap = 10;
    const int labelH = 16;
    const int headH = 24;
    // First pass places the cells, the second paints them.
    struct Place { int x, y; };
    std::vector<Place> places;
    std::vector<std::pair<int, QString>> heads;
    int x = gap, y = gap, rowH = 0;
    // Starts on a value unlike any readable heading, so the first cell opens a group.
    QString group = QStringLiteral("\x01");
    for (const Cell& c : cells) {
        const int w = std::max(c.image.width(), 56);
        if (c.group != group) {
            // rowH is 0 until a cell has been placed, so the first heading gets no extra space
            // above it.
            if (rowH) y += rowH + gap;
            x = gap;
            rowH = 0;
            heads.push_back({y, c.group});
            y += headH;
            group = c.group;
        }
        // The x > gap test keeps the first cell of a row in place however wide it is, instead of
        // leaving an empty row.
        if (x + w > sheetW - gap && x > gap) {
            x = gap;
            y += rowH + gap;
            rowH = 0;
        }
        places.push_back({x, y});
        x += w + gap;
        rowH = std::max(rowH, c.image.height() + labelH);
    }
    const int sheetH = y + rowH + gap;

    QImage sheet = blankImage(sheetW, sheetH, QColor(40, 44, 48));
    QPainter p(&sheet);
    setupPainter(p);
    QFont font(heiFamily());
    font.setPixelSize(12);
    p.setFont(font);
    QFont headFont(heiFamily());
    headFont.setPixelSize(16);
    for (const auto& h : heads) {
        p.setFont(headFont);
        p.setPen(QColor(255, 220, 120));
        p.drawText(QRectF(gap, h.first, sheetW, headH), Qt::AlignLeft | Qt::AlignVCenter, h.second);
    }
    p.setFont(font);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        const Place& pl = places[i];
        const QRect r(pl.x, pl.y, c.image.width(), c.image.height());
        if (opt.checker) p.drawImage(r.topLeft(), checkerboard(r.width(), r.height()));
        else p.fillRect(r, c.ground);
        p.drawImage(r.topLeft(), c.image);
        p.setPen(QColor(230, 230, 230));
        // The label box reaches 4 pixels past the cell on both sides, leaving 2 of the 10-pixel
        // gap between neighbours.
        p.drawText(QRectF(pl.x - 4, pl.y + c.image.height(), std::max(c.image.width(), 56) + 8, labelH),
                   Qt::AlignHCenter | Qt::AlignVCenter, c.label);
    }
    // Painting has to end before the image is saved.
    p.end();
    return sheet.save(opt.output, "PNG");
}

}  // namespace pics
