#pragma once
// The chat history window: its list of wrapped chat lines, the strip along
// its top edge that hides it, and its place over the main window.
#include "platform/controls.h"
#include "platform/form.h"

namespace jc {

class TalkForm : public Form {
public:
    // Talk_Form_Load: the first reference places the window.
    TalkForm();
    ~TalkForm() override;

    std::unique_ptr<Image> Background;
    std::unique_ptr<ListBox> Text1;
    std::unique_ptr<Label> Label1;

    // Shows the window above every other one.
    void ShowTopmost();
    bool Topmost() const { return topmost_; }
    // Left and Top at these fractions of the table's width and height.
    void PlaceOverTable(double fractionX, double fractionY);
    int Left() const { return left_; }
    int Top() const { return top_; }

private:
    class KeyFilter;
    std::unique_ptr<KeyFilter> keys_;
    bool topmost_ = false;
    int left_ = 0, top_ = 0;
};

TalkForm& Talk();
void UnloadTalk();

} // namespace jc
