#pragma once
// The settlement board Score and the hand-history board Hero.
#include "platform/controls.h"
#include "platform/form.h"

namespace jc {

class ScoreForm : public Form {
public:
    ScoreForm();
    ControlArray<Label> ID;       // player names by screen position
    ControlArray<Image> Tou;      // portraits by screen position
    ControlArray<ListBox> State;  // 0..3 breakdown lines, 4..7 further lines
};

class HeroForm : public Form {
public:
    HeroForm();
    std::unique_ptr<ListBox> Num;  // hand numbers
    ControlArray<ListBox> Grade;   // hand scores by position
    ControlArray<Label> ID;
    ControlArray<Image> Tou;
};

ScoreForm& Score();
HeroForm& Hero();
// Forgets both boards (tests).
void UnloadBoards();

} // namespace jc
