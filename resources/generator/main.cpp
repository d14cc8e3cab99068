// draw-pictures: draws every picture of the client from scratch.
//
//   draw-pictures OUTDIR                 writes OUTDIR/gif/<id>.gif,
//                                        OUTDIR/window/<name>.gif|png,
//                                        OUTDIR/pic/jinbi.gif
//   draw-pictures --sheet PNG [--zoom N] [--only TEXT] [--bg cloth|checker]
//                                        lays the pictures (as their files
//                                        will look) out on one PNG
//
// Run with QT_QPA_PLATFORM=offscreen; the output is the same on every run.
#include "common.h"
#include "gif_writer.h"
#include "sheet.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

using namespace pics;

namespace {

// The order matters to the contact sheet: it opens a new heading whenever the group changes from
// one picture to the next, so pictures of one group should stay adjacent.
PictureList allPictures() {
    PictureList list;
    addButtonPictures(list);
    addCompassPictures(list);
    addDicePictures(list);
    addFacePictures(list);
    addTilePictures(list);
    addWindowPictures(list);
    addDialogPictures(list);
    addPaoPictures(list);
    addBoardPictures(list);
    addCoinPictures(list);
    return list;
}

// Exit code 2 marks a wrong command line, as opposed to 1 for a run that failed.
int usage() {
    std::fprintf(stderr,
                 "usage: draw-pictures OUTDIR\n"
                 "       draw-pictures --sheet PNG [--zoom N] [--only TEXT] [--bg cloth|checker]\n");
    return 2;
}

// Gif pictures go through writeGif. Png keeps full ARGB, and any other kind is quantised and
// stored as a PNG with a palette. Frame count and delay have an effect only for Gif.
bool writePicture(const Picture& pic, const QString& outDir) {
    const QString path = QDir(outDir).filePath(pic.path);
    // The result is not looked at: a folder that could not be made shows up when the file is
    // opened for writing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QImage img = pic.draw();
    if (pic.kind == FileKind::Gif) return writeGif(path, quantise(img, pic.matte), pic.frames, pic.frameDelay);
    const QImage stored = pic.kind == FileKind::Png ? img.convertToFormat(QImage::Format_ARGB32)
                                                    : toPaletteImage(quantise(img, pic.matte));
    // No gamma or text chunks: the file depends on the pixels alone.
    QByteArray bytes;
    // Encoding into memory first gives writeIfChanged the complete bytes to compare with the old
    // file.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!stored.save(&buffer, "PNG")) return false;
    return writeIfChanged(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before QGuiApplication, whose constructor picks the platform plugin. It replaces
    // any value set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Needs the application object above, since Qt's font database depends on it.
    if (!loadFonts()) {
        std::fprintf(stderr, "draw-pictures: cannot load the font file\n");
        return 1;
    }
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return usage();

    const PictureList list = allPictures();
    if (args[0] == QStringLiteral("--sheet")) {
        if (args.size() < 2) return usage();
        SheetOptions opt;
        opt.output = args[1];
        // Options are read as name and value pairs, so i moves by two.
        for (int i = 2; i + 1 < args.size(); i += 2) {
            if (args[i] == QStringLiteral("--zoom")) opt.zoom = args[i + 1].toInt();
            else if (args[i] == QStringLiteral("--only")) opt.only = args[i + 1];
            else if (args[i] == QStringLiteral("--bg")) opt.checker = args[i + 1] == QStringLiteral("checker");
            else return usage();
        }
        // toInt gives 0 for text that is no number; that and negative values become 1.
        if (opt.zoom < 1) opt.zoom = 1;
        return writeSheet(list, opt) ? 0 : 1;
    }
    // Refusing a leading dash keeps a mistyped option from becoming an output folder.
    if (args.size() != 1 || args[0].startsWith(QLatin1Char('-'))) return usage();
    int failed = 0;
    // One failure does not stop the rest; each is reported and counted, and a single one makes the
    // exit code 1.
    for (const Picture& pic : list) {
        if (!writePicture(pic, args[0])) {
            std::fprintf(stderr, "draw-pictures: cannot write %s\n", qPrintable(pic.path));
            ++failed;
        }
    }
    std::printf("draw-pictures: %d pictures written to %s\n", int(list.size()) - failed,
                qPrintable(args[0]));
    return failed ? 1 : 0;
}
