#pragma once
// The settlement board Score and the hand-history board Hero.
#include "platform/controls.h"
#include "platform/form.h"

namespace jc {

class ScoreForm : public Form {
public:
    ScoreForm();
    // Translucency and centring over the main window; runs once, when the
    // board is loaded.
    void Score_Form_Load();
    void Score_Image1_Click(int index);

    std::unique_ptr<PictureBox> Back;  // the board's own picture
    ControlArray<Label> ID;       // player names by screen position
    ControlArray<Image> Tou;      // portraits by screen position
    ControlArray<ListBox> State;  // 0..3 breakdown lines, 4..7 final amounts
    ControlArray<Image> Image1;   // 0 the minimise mark, 1 the close mark
};

class HeroForm : public Form {
public:
    HeroForm();
    // Translucency, normal window state, centring over the main window and
    // the history scrolled to its end; runs once, when the board is loaded.
    void Hero_Form_Load();
    void Hero_Image1_Click(int index);

    std::unique_ptr<PictureBox> Back;
    std::unique_ptr<Label> Label1;  // the hand-number column's caption
    std::unique_ptr<ListBox> Num;   // hand numbers
    ControlArray<ListBox> Grade;    // hand scores by position
    ControlArray<Label> ID;
    ControlArray<Image> Tou;
    ControlArray<Image> Image1;
};

ScoreForm& Score();
HeroForm& Hero();
// Forgets both boards (tests).
void UnloadBoards();

} // namespace jc
