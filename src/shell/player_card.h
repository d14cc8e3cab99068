#pragma once
// The player card Information: a player's nickname, sex, locality, points,
// credit and counters, shown while the mouse rests on their portrait.
#include "platform/controls.h"
#include "platform/form.h"

namespace jc {

class InformationForm : public Form {
public:
    InformationForm();  // Information_Form_Load
    std::unique_ptr<Image> Background;
    ControlArray<Label> Captions;  // Label1..Label9
    ControlArray<Label> Inf;       // the nine values
};

InformationForm& Information();
bool PlayerCardLoaded();
void UnloadPlayerCard();
// Hides the card when it is loaded and visible.
void HidePlayerCard();

// The value texts of the card for one player, rows 0..8.
struct PlayerInfo;
QStringList PlayerCardValues(const PlayerInfo& player);

void MainForm_Tou_MouseMove(int index, int button, int shift, float x, float y);

} // namespace jc
