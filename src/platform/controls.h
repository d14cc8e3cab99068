#pragma once
// Form controls on Qt Widgets. Each control keeps the exact values the table
// code gives it (fractional positions included) so they can be read back, and
// shows them on its widget rounded to whole pixels.
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime_error.h"

class QLineEdit;

namespace jc {

// Mouse event arguments: button (1 left, 2 right, 4 middle), shift state, x, y
// in the control's own pixels.
using MouseHandler = std::function<void(int button, int shift, float x, float y)>;

class Control {
public:
    virtual ~Control();

    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetLeft(float v);
    void SetTop(float v);
    void SetWidth(float v);
    void SetHeight(float v);
    void Move(float left, float top);
    void SetBounds(float left, float top, float width, float height);

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);

    // Z-order among the controls of the same container.
    void BringToFront();
    void SendToBack();
    // 0 is the back-most control of its container.
    int StackIndex() const;

    bool HandCursor() const { return handCursor_; }
    void SetHandCursor(bool on);

    QWidget* Widget() const { return widget_; }

protected:
    explicit Control(QWidget* widget);
    // Copies position, size, state and cursor from another control.
    void CopyBaseFrom(const Control& other);
    virtual void ApplyGeometry();

    QPointer<QWidget> widget_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool handCursor_ = false;
};

// A picture from an embedded resource id or a file, stretched to the control
// or taking the picture's own size.
class Image : public Control {
public:
    explicit Image(QWidget* parent);

    bool Stretch() const { return stretch_; }
    void SetStretch(bool on);
    // Shows a decoded picture. resourceId is what tests read back: the GIF
    // resource shown (a picture copied from another image keeps its id), 0 for
    // a window picture or a file, -1 for none.
    // Kept in the form it was decoded in: a GIF stays at one byte a pixel.
    void SetPicture(const QImage& picture, int resourceId = 0);
    void SetPicture(const QPixmap& picture, int resourceId = 0);
    void ClearPicture();
    bool HasPicture() const { return !picture_.isNull(); }
    const QImage& Picture() const { return picture_; }
    int PictureId() const { return pictureId_; }

    MouseHandler onClick;
    MouseHandler onMouseDown;
    MouseHandler onMouseMove;

    // A new member of a control array: a copy of this one, hidden.
    std::unique_ptr<Image> Clone() const;

private:
    QImage picture_;
    int pictureId_ = -1;
    bool stretch_ = false;
};

class Label : public Control {
public:
    explicit Label(QWidget* parent);

    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& text);
    const QString& FontName() const { return fontName_; }
    void SetFontName(const QString& name);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float points);
    bool FontBold() const { return bold_; }
    void SetFontBold(bool on);
    QColor ForeColor() const { return foreColor_; }
    void SetForeColor(QColor color);
    // A VB-style colour number: red in the low byte (&HFF red, &HFF00 green).
    void SetForeColorNumber(long bgr);
    long ForeColorNumber() const;
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    bool Centred() const { return centred_; }
    void SetCentred(bool on);
    // Sized to its caption from then on: every caption or font change
    // resizes it to the text, its top left corner kept.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);

    MouseHandler onClick;

    std::unique_ptr<Label> Clone() const;

private:
    void ApplyStyle();
    void FitToCaption();

    QString caption_;
    QString fontName_;
    float fontSize_ = 9;
    bool bold_ = false;
    QColor foreColor_ = Qt::black;
    bool transparent_ = true;
    bool centred_ = false;
    bool autoSize_ = false;
};

class ListBox : public Control {
public:
    explicit ListBox(QWidget* parent);

    void AddItem(const QString& text);
    void Clear();
    int ListCount() const { return static_cast<int>(items_.size()); }
    // Raises RuntimeError for an index outside the list.
    const QString& List(int index) const;
    const QStringList& Items() const { return items_; }
    int TopIndex() const { return topIndex_; }
    // Raises RuntimeError for an index outside the list; an index past the
    // last full page scrolls only to that page, so the list stays filled.
    void SetTopIndex(int index);
    // The rows the list shows whole at its height (at least one).
    int VisibleRows() const;
    void SetColors(QColor back, QColor fore);
    float FontSize() const { return fontSize_; }
    void SetFontSize(float points);

private:
    QStringList items_;
    int topIndex_ = 0;
    float fontSize_ = 9;
};

class TextBox : public Control {
public:
    explicit TextBox(QWidget* parent);

    QString Text() const;
    void SetText(const QString& text);
    void SetColors(QColor back, QColor fore);
    void SetFont(const QString& name, float points);
    void SetFocus();

    // Key press: the character code typed (13 for Enter). Setting *key to 0
    // swallows the key.
    std::function<void(int* key)> onKeyPress;

private:
    QLineEdit* edit() const;
};

// A container that shows a picture behind its child controls.
class PictureBox : public Control {
public:
    explicit PictureBox(QWidget* parent);

    void SetPicture(const QImage& picture);
    void ClearPicture();
    const QImage& Picture() const { return picture_; }
    // Paints another picture into this one at (x, y) at its own size.
    void PaintPicture(const QImage& picture, int x, int y);
    QWidget* Container() const { return widget_; }

    MouseHandler onMouseMove;

private:
    QImage picture_;
};

// A control array: element 0 exists when the form opens; the others are
// loaded at run time as hidden copies of element 0.
template <class T>
class ControlArray {
public:
    void SetFirst(std::unique_ptr<T> first)
    {
        items_.clear();
        items_.push_back(std::move(first));
    }
    // A member that exists when the form opens.
    T& Add(std::unique_ptr<T> member)
    {
        items_.push_back(std::move(member));
        return *items_.back();
    }
    // Creates member i (i must be the next free index).
    T& Load(int i)
    {
        CheckIndex(i, static_cast<long long>(items_.size()), static_cast<long long>(items_.size()),
                   "control array load");
        // Nothing to copy before element 0 exists.
        if (items_.empty())
            throw RuntimeError("control array load: no element 0");
        items_.push_back(items_.front()->Clone());
        return *items_.back();
    }
    T& operator()(int i) const
    {
        CheckIndex(i, 0, static_cast<long long>(items_.size()) - 1, "control array");
        return *items_[static_cast<size_t>(i)];
    }
    int Count() const { return static_cast<int>(items_.size()); }

private:
    std::vector<std::unique_ptr<T>> items_;
};

// The pointing-hand cursor stored with the main window.
void SetHandCursorPixmap(const QPixmap& cursor, int hotX, int hotY);

} // namespace jc
