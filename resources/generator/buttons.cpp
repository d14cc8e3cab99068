// Main-window buttons, dialog buttons, claim buttons and claim words.
#include "common.h"

namespace pics {

namespace {

// A glow with alpha 0 means no glow at all: button() then skips that pass.
struct ButtonStyle {
    QColor top, bottom, border, text, glow;
};

const ButtonStyle kDark{QColor(70, 62, 52), QColor(26, 22, 20), QColor(176, 140, 76), QColor(246, 222, 150),
                        QColor(0, 0, 0, 0)};
const ButtonStyle kRed{QColor(236, 84, 64), QColor(160, 22, 22), QColor(255, 214, 130), QColor(255, 250, 230),
                       QColor(255, 220, 140, 90)};
const ButtonStyle kSendRed{QColor(222, 62, 48), QColor(150, 20, 20), QColor(110, 14, 14), QColor(255, 246, 226),
                           QColor(0, 0, 0, 0)};
const ButtonStyle kDimGrey{QColor(136, 136, 136), QColor(88, 88, 88), QColor(60, 60, 60), QColor(224, 224, 224),
                           QColor(0, 0, 0, 0)};

// A rounded glossy button with a centred word.
QImage button(int w, int h, const QString& word, const ButtonStyle& st, double textH) {
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    // The corner radius follows the height, and the inner shapes use r - 1 and r - 2 so their
    // corners run parallel to the outer ones. The lowest button here is 24 high, giving 5.76 and
    // an innermost radius of 3.76; a height under about 8.4 would make that radius negative.
    const double r = h * 0.24;
    // The half-pixel inset puts the one-pixel pen on pixel centres, so the straight sides stay
    // sharp under antialiasing.
    const QRectF outer(0.5, 0.5, w - 1, h - 1);
    p.setPen(QPen(darker(st.border, 0.35), 1.0));
    p.setBrush(vgrad(0, h, st.top, st.bottom));
    p.drawRoundedRect(outer, r, r);
    // Inner bevel and gloss on the upper half.
    p.setPen(QPen(st.border, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(outer.adjusted(1, 1, -1, -1), r - 1, r - 1);
    // The gloss fades from alpha 80 to 8 by mid-height, and it is laid on before the glow and the
    // word so that it does not wash out the text.
    QLinearGradient gloss(0, 1, 0, h * 0.5);
    gloss.setColorAt(0, QColor(255, 255, 255, 80));
    gloss.setColorAt(1, QColor(255, 255, 255, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawRoundedRect(QRectF(2.5, 2.5, w - 5, h * 0.45), r - 2, r - 2);
    if (st.glow.alpha()) {
        QRadialGradient g(w / 2.0, h / 2.0, w * 0.5);
        g.setColorAt(0, st.glow);
        // The outer stop has the glow's own colour at alpha 0, so the light fades out at half the
        // button's width to either side instead of ending in a visible edge.
        g.setColorAt(1, QColor(st.glow.red(), st.glow.green(), st.glow.blue(), 0));
        p.setBrush(g);
        p.drawRoundedRect(outer.adjusted(2, 2, -2, -2), r - 2, r - 2);
    }
    // The box is 2% wider than the characters' ems, so fittedText() has no need to squeeze them.
    // Two characters at 15 give a box of 30.6 by 15.
    const double tw = textH * word.size() * 1.02;
    const QRectF box((w - tw) / 2, (h - textH) / 2 + 0.5, tw, textH);
    const QPainterPath text = fittedText(word, box, Fit::Em);
    // A dark shadow under light text keeps it crisp on the gloss.
    const QColor shade = st.text.lightness() > 128 ? QColor(0, 0, 0, 110) : QColor(255, 255, 255, 120);
    // The shadow has to come first, since the word itself is painted over it. Both use the same
    // pen width, 0.75 for a 15-pixel word, so their shapes match.
    fillText(p, text.translated(0.7, 0.9), shade, textH * 0.05);
    fillText(p, text, st.text, textH * 0.05);
    return img;
}

// The position in this array decides the file number, and entry 0 also gets its own size and
// colours and no small version. Reordering the words would therefore put them on other buttons.
const char16_t* kMainWords[10] = {u"发送", u"聊天", u"开始", u"继续", u"设置",
                                  u"隐藏", u"战绩", u"历史", u"规则", u"退出"};

void addMainButtons(PictureList& out) {
    const QString group = QStringLiteral("main buttons 1024×768 (101..120) and 800×600 (381..398)");
    for (int k = 0; k < 10; ++k) {
        const QString word = QString::fromUtf16(kMainWords[k]);
        for (int hl = 0; hl < 2; ++hl) {
            // Each word takes two consecutive numbers, the plain picture and then the highlighted
            // one: k = 4 with hl = 1 gives 101 + 8 + 1 = 110.
            const int id = 101 + 2 * k + hl;
            // The two branches make lambdas of different types, so a std::function is needed to
            // hold either. The word and hl are captured by value because the drawing may run after
            // this loop has ended.
            std::function<QImage()> draw;
            if (k == 0) draw = [word, hl] { return button(48, 30, word, hl ? kDimGrey : kSendRed, 15); };
            else draw = [word, hl] { return button(55, 31, word, hl ? kRed : kDark, 15); };
            out.push_back({QStringLiteral("gif/%1.gif").arg(id),
                           QStringLiteral("%1 %2%3").arg(id).arg(word).arg(hl ? QStringLiteral("+") : QString()),
                           draw, palette::band, FileKind::Gif, group});
        }
    }
    // The small set starts at the second word, so the first has no picture here. The base of 379
    // makes k = 1 start at 381, and k = 9 with hl = 1 end at 398.
    for (int k = 1; k < 10; ++k) {
        const QString word = QString::fromUtf16(kMainWords[k]);
        for (int hl = 0; hl < 2; ++hl) {
            const int id = 379 + 2 * k + hl;
            out.push_back({QStringLiteral("gif/%1.gif").arg(id),
                           QStringLiteral("%1 %2%3").arg(id).arg(word).arg(hl ? QStringLiteral("+") : QString()),
                           [word, hl] { return button(43, 24, word, hl ? kRed : kDark, 12); }, palette::band,
                           FileKind::Gif, group});
        }
    }
}

void addDialogButtons(PictureList& out) {
    const ButtonStyle blue{QColor(96, 148, 214), QColor(34, 78, 150), QColor(200, 224, 255), QColor(255, 255, 255),
                           QColor(0, 0, 0, 0)};
    const ButtonStyle blueHot{QColor(255, 196, 92), QColor(214, 110, 20), QColor(255, 240, 190),
                              QColor(255, 255, 255), QColor(255, 250, 200, 90)};
    const ButtonStyle off{QColor(196, 196, 196), QColor(130, 130, 130), QColor(236, 236, 236), QColor(70, 70, 70),
                          QColor(0, 0, 0, 0)};
    const ButtonStyle on{QColor(104, 200, 100), QColor(26, 124, 44), QColor(200, 250, 190), QColor(255, 255, 255),
                         QColor(0, 0, 0, 0)};
    const ButtonStyle voice{QColor(222, 170, 92), QColor(150, 90, 30), QColor(255, 230, 180), QColor(255, 255, 255),
                            QColor(0, 0, 0, 0)};
    struct B { const char16_t* word; ButtonStyle st; };
    // The order gives the numbers from 130 up, and the first four entries also get the larger
    // size, so a new entry cannot simply be put in front.
    const B bs[8] = {{u"确定", blue}, {u"确定", blueHot}, {u"取消", blue}, {u"取消", blueHot},
                     {u"关闭", off},  {u"开启", on},      {u"普通话", voice}, {u"方言", voice}};
    const QString group = QStringLiteral("dialog buttons (130..137)");
    for (int i = 0; i < 8; ++i) {
        const QString word = QString::fromUtf16(bs[i].word);
        // The style is copied so that the lambda owns it; the array and the styles it was built
        // from are gone once this function returns.
        const ButtonStyle st = bs[i].st;
        // OK and Cancel are the larger pair; the toggles sit beside the option
        // names. Both lie on the lacquered dialogs, whose colour the edges blend to.
        const bool answer = i < 4;
        out.push_back({QStringLiteral("gif/%1.gif").arg(130 + i), QStringLiteral("%1 %2").arg(130 + i).arg(word),
                       [word, st, answer] {
                           return answer ? button(70, 29, word, st, 15) : button(64, 26, word, st, 14);
                       },
                       QColor(60, 26, 16), FileKind::Gif, group});
    }
}

// A claim button: an upright tile-like plate with a big word.
enum class Claim { Idle, Offered, Red };

QImage claimButton(const QString& word, Claim kind, const QColor& ink) {
    // top is the height of the strip left visible above the face, which makes the plate look like
    // a tile with some thickness.
    const int w = 50, h = 71, top = 8;
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    const double r = 6;
    // These five colours are all that the kind changes in the plate. The ink argument is used for
    // Offered alone; the other two kinds have fixed text colours.
    QColor edge, faceTop, faceBottom, text, rim;
    switch (kind) {
    case Claim::Idle:
        edge = QColor(120, 124, 128);
        faceTop = QColor(214, 216, 218);
        faceBottom = QColor(168, 170, 174);
        text = QColor(128, 130, 134);
        rim = QColor(90, 92, 96);
        break;
    case Claim::Offered:
        edge = palette::back;
        faceTop = QColor(255, 253, 242);
        faceBottom = QColor(238, 226, 196);
        text = ink;
        rim = QColor(226, 170, 40);
        break;
    case Claim::Red:
        edge = QColor(140, 16, 16);
        faceTop = QColor(240, 80, 60);
        faceBottom = QColor(168, 20, 20);
        text = QColor(255, 236, 150);
        rim = QColor(255, 210, 120);
        break;
    }
    // The whole plate is first filled in the edge colour, and the face is then painted over it
    // from y = 8 down. Both end at 70.5, so the edge shows mainly as the strip at the top.
    const QRectF all(0.5, 0.5, w - 1, h - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(vgrad(0, top, lighter(edge, 0.25), edge));
    p.drawRoundedRect(all, r, r);
    const QRectF face(0.5, top, w - 1, h - 0.5 - top);
    p.setBrush(vgrad(top, h, faceTop, faceBottom));
    p.setPen(QPen(rim, kind == Claim::Offered ? 2.0 : 1.0));
    p.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    const QRectF inner = face.adjusted(5, 6, -5, -7);
    QPainterPath text1;
    // Four characters are set two by two: i % 2 picks the column and i / 2 the row, so i = 2
    // starts the second row. The inner area is 39 by 49.5, which makes each cell 19.5 by 24.75.
    // Each character is fitted alone, so all of them keep to their own cell.
    if (word.size() == 4) {
        const double cw = inner.width() / 2, ch = inner.height() / 2;
        for (int i = 0; i < 4; ++i) {
            const QRectF cell(inner.left() + (i % 2) * cw, inner.top() + (i / 2) * ch, cw, ch);
            text1.addPath(fittedText(word.mid(i, 1), cell.adjusted(0.5, 2, -0.5, -2), Fit::Em));
        }
    } else {
        // The stretch of 1.15 lets a glyph that is not as square as the box grow by up to 15%
        // along the side that still has room.
        text1 = fittedText(word, inner.adjusted(0, 6, 0, -6), Fit::Bounds, 1.15);
    }
    const double bold = word.size() == 4 ? 0.6 : 1.6;
    if (kind == Claim::Idle) {
        // On the grey plate the offset copy is light, which makes the word look pressed in; the
        // other kinds use a dark copy that reads as a shadow.
        fillText(p, text1.translated(0.8, 0.8), QColor(255, 255, 255, 150), bold);
        fillText(p, text1, text, bold);
    } else if (kind == Claim::Red) {
        fillText(p, text1.translated(0.8, 1.0), QColor(90, 0, 0, 160), bold);
        fillText(p, text1, text, bold);
    } else {
        fillText(p, text1.translated(0.8, 1.0), QColor(0, 0, 0, 60), bold);
        fillText(p, text1, text, bold);
    }
    // The outline is drawn last because the face would otherwise cover its sides and bottom.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 36, 30), 1.0));
    p.drawRoundedRect(all, r, r);
    return img;
}

void addClaimButtons(PictureList& out) {
    struct C { const char16_t* word; QColor ink; };
    const C cs[6] = {{u"吃", QColor(24, 130, 60)},  {u"碰", QColor(30, 76, 170)}, {u"杠", QColor(130, 40, 150)},
                     {u"胡", QColor(210, 30, 30)},  {u"过", QColor(70, 64, 56)},  {u"报告错误", QColor(180, 90, 20)}};
    const QString group = QStringLiteral("claim buttons (141..158): idle, offered, red");
    for (int k = 0; k < 6; ++k) {
        const QString word = QString::fromUtf16(cs[k].word);
        const QColor ink = cs[k].ink;
        for (int v = 0; v < 3; ++v) {
            // Each word takes three numbers in a row: k = 5 with v = 2 gives 141 + 15 + 2 = 158.
            const int id = 141 + 3 * k + v;
            // The cast relies on the order of the enumerators in Claim, with 0 as Idle, 1 as
            // Offered and 2 as Red. Reordering them would put the pictures under the wrong
            // numbers.
            const Claim kind = Claim(v);
            // Only the caption is cut to two characters; the button gets the full word.
            out.push_back({QStringLiteral("gif/%1.gif").arg(id), QStringLiteral("%1 %2").arg(id).arg(word.left(2)),
                           [word, kind, ink] { return claimButton(word, kind, ink); }, palette::cloth,
                           FileKind::Gif, group});
        }
    }
}

// Red claim words for the bubble, outlined so they read on any ground.
QImage claimWord(const QString& word) {
    const int w = 49, h = 49;
    QImage img = blankImage(w, h);
    QPainter p(&img);
    setupPainter(p);
    QPainterPath text;
    if (word.size() == 1) {
        text = fittedText(word, QRectF(4, 4, 41, 41), Fit::Bounds);
    } else if (word.size() == 2) {
        text = fittedText(word, QRectF(2, 12, 45, 25), Fit::Em);
    } else {
        // Three characters: the first two above, the last one below.
        text = fittedText(word.left(2), QRectF(6, 3, 37, 20), Fit::Em);
        // mid(2) takes everything after the second character, so a longer word would have its
        // whole tail squeezed into this one box.
        text.addPath(fittedText(word.mid(2), QRectF(12, 24, 25, 23), Fit::Em));
    }
    // Small characters get thinner strokes so they do not run together.
    const double bold = word.size() == 1 ? 2.4 : 0.5;
    // The halo pen is bold + 2 * halo wide: 2.4 + 2.4 = 4.8 for a single character, 0.5 + 1.6 =
    // 2.1 for the longer words. The fill drawn here is covered by the gradient pass below, which
    // uses the same bold so that only the halo remains visible.
    fillTextHalo(p, text, QColor(120, 0, 0), QColor(120, 0, 0), word.size() == 1 ? 1.2 : 0.8, bold);
    // The gradient is fixed to the picture rather than to the glyphs, so in the three-character
    // layout the lower character comes out darker than the upper two.
    QLinearGradient g(0, 4, 0, 45);
    g.setColorAt(0, QColor(250, 70, 50));
    g.setColorAt(1, QColor(196, 10, 14));
    fillText(p, text, g, bold);
    return img;
}

void addClaimWords(PictureList& out) {
    const char16_t* words[8] = {u"吃", u"碰", u"杠", u"暗杠", u"红中杠", u"财神杠", u"开杠", u"胡"};
    const QString group = QStringLiteral("claim words (183..190)");
    for (int i = 0; i < 8; ++i) {
        const QString word = QString::fromUtf16(words[i]);
        // The soft edges are blended towards the bubble's colour, unlike the claim buttons, which
        // use the cloth.
        out.push_back({QStringLiteral("gif/%1.gif").arg(183 + i), QStringLiteral("%1 %2").arg(183 + i).arg(word),
                       [word] { return claimWord(word); }, palette::bubble, FileKind::Gif, group});
    }
}

}  // namespace

void addButtonPictures(PictureList& out) {
    addMainButtons(out);
    addDialogButtons(out);
    addClaimButtons(out);
    addClaimWords(out);
}

}  // namespace pics
