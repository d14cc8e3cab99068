/*
 * Pairs each control object, which holds the state that callers set and read back, with a private
 * Qt widget that paints from that state and turns input into the control's handlers. Setters store
 * a value and then push it to the widget or ask for a repaint; a text box is the exception, as its
 * text lives in the QLineEdit itself. The widget keeps a plain pointer to its control, and the
 * control deletes the widget unless the parent form has done so first. Setters use widget_ without
 * a check, so they need that form alive.
 */
#include "platform/controls.h"

#include <QCursor>
#include <QLineEdit>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace jc {

namespace {

// One cursor shared by all controls, returned by reference so that SetHandCursorPixmap can replace
// it. It is built at the first call and not at program start, because a QCursor needs the
// application object to exist.
QCursor& handCursor()
{
    static QCursor cursor(Qt::PointingHandCursor);
    return cursor;
}

int mouseButton(Qt::MouseButtons b)
{
    // The values are bits and add up: left and right held together give 3.
    int v = 0;
    if (b & Qt::LeftButton) v |= 1;
    if (b & Qt::RightButton) v |= 2;
    if (b & Qt::MiddleButton) v |= 4;
    return v;
}

int shiftState(Qt::KeyboardModifiers m)
{
    int v = 0;
    if (m & Qt::ShiftModifier) v |= 1;
    if (m & Qt::ControlModifier) v |= 2;
    if (m & Qt::AltModifier) v |= 4;
    return v;
}

void fireMouse(const MouseHandler& h, QMouseEvent* e, bool moving)
{
    if (!h)
        return;
    // A press or release reports the one button that changed, since buttons() no longer holds a
    // button just released. A move reports all the buttons held, 0 when the mouse only hovers.
    const Qt::MouseButtons buttons = moving ? e->buttons() : Qt::MouseButtons(e->button());
    h(mouseButton(buttons), shiftState(e->modifiers()), static_cast<float>(e->position().x()),
      static_cast<float>(e->position().y()));
}

// Paints an Image control's picture, stretched or at its own size.
class ImageWidget : public QWidget {
public:
    ImageWidget(QWidget* parent, Image* owner) : QWidget(parent), owner_(owner)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        // Without tracking, Qt sends moves only while a button is down, and onMouseMove would miss
        // plain hovering.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QImage& pic = owner_->Picture();
        if (pic.isNull())
            return;
        QPainter p(this);
        if (owner_->Stretch())
            p.drawImage(rect(), pic);
        else
            p.drawImage(0, 0, pic);
    }
    void mousePressEvent(QMouseEvent* e) override { fireMouse(owner_->onMouseDown, e, false); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Qt sends the release to the widget that got the press, even when the pointer has left
        // it. The test makes dragging off the picture before letting go cancel the click.
        if (rect().contains(e->position().toPoint()))
            fireMouse(owner_->onClick, e, false);
    }
    void mouseMoveEvent(QMouseEvent* e) override { fireMouse(owner_->onMouseMove, e, true); }

private:
    // Not owned. The control's destructor deletes this widget, so the widget does not outlive the
    // pointer.
    Image* owner_;
};

class LabelWidget : public QWidget {
public:
    LabelWidget(QWidget* parent, Label* owner) : QWidget(parent), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (!owner_->Transparent())
            p.fillRect(rect(), palette().window());
        p.setPen(owner_->ForeColor());
        p.setFont(font());
        const int flags = (owner_->Centred() ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop |
                          Qt::TextWordWrap;
        p.drawText(rect(), flags, owner_->Caption());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (rect().contains(e->position().toPoint()))
            fireMouse(owner_->onClick, e, false);
    }

private:
    Label* owner_;
};

class PictureBoxWidget : public QWidget {
public:
    PictureBoxWidget(QWidget* parent, PictureBox* owner) : QWidget(parent), owner_(owner)
    {
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (owner_->Picture().isNull())
            return;
        QPainter p(this);
        p.drawImage(0, 0, owner_->Picture());
    }
    void mouseMoveEvent(QMouseEvent* e) override { fireMouse(owner_->onMouseMove, e, true); }

private:
    PictureBox* owner_;
};

class TextBoxWidget : public QLineEdit {
public:
    TextBoxWidget(QWidget* parent, TextBox* owner) : QLineEdit(parent), owner_(owner) {}

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (owner_->onKeyPress) {
            // Stays 0 for keys that type nothing, such as the arrows; these skip the handler and
            // go straight to the line edit.
            int key = 0;
            if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
                key = 13;
            else if (!e->text().isEmpty())
                key = e->text().at(0).unicode();
            if (key != 0) {
                owner_->onKeyPress(&key);
                // Only 0 is looked for: after any other value the event goes on to QLineEdit just
                // as it came.
                if (key == 0)
                    return;
            }
        }
        QLineEdit::keyPressEvent(e);
    }

private:
    TextBox* owner_;
};

} // namespace

void SetHandCursorPixmap(const QPixmap& cursor, int hotX, int hotY)
{
    // setCursor stores a copy, so controls that already show the hand keep the earlier one; set
    // the pixmap before calling SetHandCursor(true).
    handCursor() = QCursor(cursor, hotX, hotY);
}

// ---- Control ----

Control::Control(QWidget* widget) : widget_(widget) {}

// widget_ is a QPointer, which Qt clears when the form deletes the widget first. The delete then
// gets null and does nothing, where a plain pointer would free the widget twice.
Control::~Control()
{
    // The widget may already be gone with its parent form.
    delete widget_.data();
}

void Control::ApplyGeometry()
{
    widget_->setGeometry(static_cast<int>(std::lround(left_)), static_cast<int>(std::lround(top_)),
                         std::max(0, static_cast<int>(std::lround(width_))),
                         std::max(0, static_cast<int>(std::lround(height_))));
}

void Control::SetLeft(float v) { left_ = v; ApplyGeometry(); }
void Control::SetTop(float v) { top_ = v; ApplyGeometry(); }
void Control::SetWidth(float v) { width_ = v; ApplyGeometry(); }
void Control::SetHeight(float v) { height_ = v; ApplyGeometry(); }

void Control::Move(float left, float top)
{
    left_ = left;
    top_ = top;
    ApplyGeometry();
}

void Control::SetBounds(float left, float top, float width, float height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    ApplyGeometry();
}

// visible_ records what was asked for, so Visible() can be true while a hidden parent keeps the
// widget off the screen.
void Control::SetVisible(bool v)
{
    visible_ = v;
    widget_->setVisible(v);
}

void Control::SetEnabled(bool v)
{
    enabled_ = v;
    widget_->setEnabled(v);
}

void Control::BringToFront() { widget_->raise(); }
void Control::SendToBack() { widget_->lower(); }

// Relies on Qt keeping a parent's child list in stacking order, with raise() moving a widget to
// the end and lower() to the front. Children that are not widgets are not counted: in a list of
// widget, timer, widget, the last has index 1.
int Control::StackIndex() const
{
    QWidget* parent = widget_->parentWidget();
    if (!parent)
        return 0;
    int index = 0;
    for (QObject* child : parent->children()) {
        if (child == widget_)
            return index;
        if (child->isWidgetType())
            ++index;
    }
    return -1;
}

void Control::SetHandCursor(bool on)
{
    handCursor_ = on;
    if (on)
        widget_->setCursor(handCursor());
    else
        widget_->unsetCursor();
}

// Ends hidden whatever the other control's state, because the constructor has already shown the
// new widget; the caller makes it visible when it is ready. Stacking order is not copied.
void Control::CopyBaseFrom(const Control& other)
{
    left_ = other.left_;
    top_ = other.top_;
    width_ = other.width_;
    height_ = other.height_;
    enabled_ = other.enabled_;
    ApplyGeometry();
    SetHandCursor(other.handCursor_);
    widget_->setEnabled(enabled_);
    SetVisible(false);
}

// ---- Image ----

Image::Image(QWidget* parent) : Control(nullptr)
{
    // The base class starts with a null widget because ImageWidget needs this object's address. No
    // method that touches widget_ may run before this line.
    widget_ = new ImageWidget(parent, this);
    // A child added to a form that is already on the screen stays hidden until it is shown.
    widget_->show();
}

void Image::SetStretch(bool on)
{
    stretch_ = on;
    widget_->update();
}

void Image::SetPicture(const QPixmap& picture, int resourceId) { SetPicture(picture.toImage(), resourceId); }

void Image::SetPicture(const QImage& picture, int resourceId)
{
    // The blink puts the same picture on every 400 ms: nothing to redraw.
    const bool sizeKept = stretch_ || (width_ == static_cast<float>(picture.width()) &&
                                       height_ == static_cast<float>(picture.height()));
    // Id 0 is shared by all files and window pictures, so it proves nothing and such a picture is
    // set again each time. cacheKey compares the shared image data, not the pixels. When an
    // unstretched control has been resized since, the call goes on, to give it the picture's size
    // again.
    if (resourceId > 0 && resourceId == pictureId_ && picture.cacheKey() == picture_.cacheKey() && sizeKept)
        return;
    picture_ = picture;
    // A null picture gets -1 whatever id came with it, and the control keeps its size.
    pictureId_ = picture.isNull() ? -1 : resourceId;
    if (!stretch_ && !picture_.isNull()) {
        width_ = static_cast<float>(picture_.width());
        height_ = static_cast<float>(picture_.height());
        ApplyGeometry();
    }
    widget_->update();
}

void Image::ClearPicture()
{
    picture_ = QImage();
    pictureId_ = -1;
    widget_->update();
}

std::unique_ptr<Image> Image::Clone() const
{
    auto copy = std::make_unique<Image>(widget_->parentWidget());
    // The fields are set directly because SetPicture would resize an unstretched copy to its
    // picture. The handlers are not copied, so the caller has to connect them. The QImage copy
    // shares its pixels with this one.
    copy->stretch_ = stretch_;
    copy->picture_ = picture_;
    copy->pictureId_ = pictureId_;
    copy->CopyBaseFrom(*this);
    return copy;
}

// ---- Label ----

Label::Label(QWidget* parent) : Control(nullptr)
{
    widget_ = new LabelWidget(parent, this);
    // Starting from the widget's own font means that a first SetFontBold, which rebuilds the font
    // from these fields, keeps the family and size.
    fontName_ = widget_->font().family();
    fontSize_ = static_cast<float>(widget_->font().pointSizeF());
    widget_->show();
}

void Label::ApplyStyle()
{
    QFont f(fontName_);
    f.setPointSizeF(fontSize_);
    f.setBold(bold_);
    // The font must be on the widget before FitToCaption, which measures with the widget's
    // metrics.
    widget_->setFont(f);
    FitToCaption();
    widget_->update();
}

void Label::FitToCaption()
{
    if (!autoSize_)
        return;
    // The caption is measured as one line: an advance of 40 gives a width of 42 and the height of
    // one text row.
    const QFontMetrics m = widget_->fontMetrics();
    // A pixel to spare each side keeps bold strokes from being clipped.
    width_ = static_cast<float>(m.horizontalAdvance(caption_) + 2);
    height_ = static_cast<float>(m.height());
    ApplyGeometry();
}

void Label::SetCaption(const QString& text)
{
    caption_ = text;
    FitToCaption();
    widget_->update();
}

void Label::SetAutoSize(bool on)
{
    autoSize_ = on;
    // Switching it off changes no size; the label keeps the one it was last fitted to.
    FitToCaption();
}
void Label::SetFontName(const QString& name) { fontName_ = name; ApplyStyle(); }
void Label::SetFontSize(float points) { fontSize_ = points; ApplyStyle(); }
void Label::SetFontBold(bool on) { bold_ = on; ApplyStyle(); }
void Label::SetForeColor(QColor color) { foreColor_ = color; widget_->update(); }

void Label::SetForeColorNumber(long bgr)
{
    // For example 0xFF8000 gives red 0, green 128 and blue 255. Bits above the low 24 are dropped,
    // so they do not read back.
    SetForeColor(QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                        static_cast<int>((bgr >> 16) & 0xFF)));
}

long Label::ForeColorNumber() const
{
    return foreColor_.red() | (foreColor_.green() << 8) | (foreColor_.blue() << 16);
}

void Label::SetTransparent(bool on) { transparent_ = on; widget_->update(); }
void Label::SetCentred(bool on) { centred_ = on; widget_->update(); }

std::unique_ptr<Label> Label::Clone() const
{
    auto copy = std::make_unique<Label>(widget_->parentWidget());
    copy->caption_ = caption_;
    copy->fontName_ = fontName_;
    copy->fontSize_ = fontSize_;
    copy->bold_ = bold_;
    copy->foreColor_ = foreColor_;
    copy->transparent_ = transparent_;
    copy->centred_ = centred_;
    copy->autoSize_ = autoSize_;
    // Runs before CopyBaseFrom because it may resize an autosized copy; the source's own geometry
    // is then laid over the result.
    copy->ApplyStyle();
    copy->CopyBaseFrom(*this);
    return copy;
}

// ---- ListBox ----

namespace {

// Draws a list box's lines from its top index down; the wheel scrolls.
class ListBoxWidget : public QWidget {
public:
    ListBoxWidget(QWidget* parent, ListBox* owner) : QWidget(parent), owner_(owner)
    {
        setAutoFillBackground(true);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Text));
        const int lineHeight = fontMetrics().height();
        const QStringList& items = owner_->Items();
        int y = 0;
        // Draws a last row that fits only in part: at height 50 with 20-pixel lines, rows start at
        // 0, 20 and 40, though VisibleRows counts 2.
        for (qsizetype i = owner_->TopIndex(); i < items.size() && y < height(); ++i, y += lineHeight)
            p.drawText(QRect(2, y, width() - 2, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, items[i]);
    }
    void wheelEvent(QWheelEvent* e) override
    {
        // One line for each wheel event, however large its delta.
        const int step = e->angleDelta().y() > 0 ? -1 : 1;
        const int top = owner_->TopIndex() + step;
        // Keeps the wheel from raising an error in SetTopIndex at either end; on an empty list no
        // index passes and nothing happens.
        if (top >= 0 && top < owner_->ListCount())
            owner_->SetTopIndex(top);
    }

private:
    ListBox* owner_;
};

} // namespace

ListBox::ListBox(QWidget* parent) : Control(nullptr)
{
    widget_ = new ListBoxWidget(parent, this);
    widget_->show();
}

void ListBox::AddItem(const QString& text)
{
    // The top index stays, so an item added below the visible rows is not scrolled into view.
    items_.append(text);
    widget_->update();
}

void ListBox::Clear()
{
    items_.clear();
    topIndex_ = 0;
    widget_->update();
}

const QString& ListBox::List(int index) const
{
    // The reference returned points into items_ and holds only until the list changes. An empty
    // list has the range 0 to -1, which no index meets.
    CheckIndex(index, 0, items_.size() - 1, "list box");
    return items_[index];
}

void ListBox::SetTopIndex(int index)
{
    // The upper bound is kept at 0 or more so that an empty list accepts index 0. With 10 items
    // and 4 visible rows, index 8 passes this check and is then clamped to 6, while 12 is refused.
    CheckIndex(index, 0, std::max<qsizetype>(0, items_.size() - 1), "list top index");
    // A list box scrolls no further than its range: the last page is full.
    topIndex_ = std::clamp(index, 0, std::max(0, ListCount() - VisibleRows()));
    widget_->update();
}

int ListBox::VisibleRows() const
{
    const int line = widget_->fontMetrics().height();
    return line > 0 ? std::max(1, widget_->height() / line) : 1;
}

void ListBox::SetColors(QColor back, QColor fore)
{
    QPalette pal = widget_->palette();
    // The widget's automatic background fill uses the Window role, and its paintEvent takes the
    // Text role for the lines.
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Text, fore);
    widget_->setPalette(pal);
}

void ListBox::SetFontSize(float points)
{
    fontSize_ = points;
    QFont f = widget_->font();
    f.setPointSizeF(points);
    widget_->setFont(f);
}

// ---- TextBox ----

TextBox::TextBox(QWidget* parent) : Control(nullptr)
{
    auto* edit = new TextBoxWidget(parent, this);
    edit->setFrame(false);
    widget_ = edit;
    widget_->show();
}

// The cast holds because the constructor puts nothing but a TextBoxWidget in widget_.
QLineEdit* TextBox::edit() const { return static_cast<QLineEdit*>(widget_.data()); }
QString TextBox::Text() const { return edit()->text(); }
// Does not call onKeyPress, which is raised by real key events alone.
void TextBox::SetText(const QString& text) { edit()->setText(text); }

void TextBox::SetColors(QColor back, QColor fore)
{
    QPalette pal = edit()->palette();
    // QLineEdit paints its background with the Base role, unlike the list box, which uses Window.
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Text, fore);
    edit()->setPalette(pal);
}

void TextBox::SetFont(const QString& name, float points)
{
    QFont f(name);
    f.setPointSizeF(points);
    edit()->setFont(f);
}

void TextBox::SetFocus() { edit()->setFocus(); }

// ---- PictureBox ----

PictureBox::PictureBox(QWidget* parent) : Control(nullptr)
{
    widget_ = new PictureBoxWidget(parent, this);
    widget_->show();
}

void PictureBox::SetPicture(const QImage& picture)
{
    // The control is not resized: the picture is drawn from the top left corner at its own size
    // and cut off at the widget's edge.
    picture_ = picture;
    widget_->update();
}

void PictureBox::ClearPicture()
{
    picture_ = QImage();
    widget_->update();
}

void PictureBox::PaintPicture(const QImage& picture, int x, int y)
{
    if (picture_.isNull()) {
        // The first painting onto an empty box makes a black canvas of the control's size. At
        // least 1 by 1 is needed, since a QImage with a zero side is null and cannot be painted
        // on.
        picture_ = QImage(std::max(1, static_cast<int>(std::lround(width_))),
                          std::max(1, static_cast<int>(std::lround(height_))), QImage::Format_RGB32);
        picture_.fill(Qt::black);
    } else if (picture_.format() != QImage::Format_RGB32 && picture_.format() != QImage::Format_ARGB32_Premultiplied) {
        // A palette picture cannot be painted on; it becomes a full-colour one.
        picture_ = picture_.convertToFormat(picture_.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                       : QImage::Format_RGB32);
    }
    QPainter p(&picture_);
    // QImage copies on write, so the image once handed to SetPicture is left as it was. Parts
    // outside the canvas are lost; it does not grow.
    p.drawImage(x, y, picture);
    p.end();
    widget_->update();
}

} // namespace jc
