#pragma once
// The sound settings dialog VosSet: music, system sounds, action sounds and
// the language of the voices, each switched at once; Cancel undoes what was
// switched since the dialog was loaded or last closed with OK or Cancel.
#include <array>

#include "platform/controls.h"
#include "platform/form.h"

namespace jc {

enum VosOption { VosMusic = 0, VosSystem = 1, VosAction = 2, VosDialect = 3 };

class VosSetForm : public Form {
public:
    VosSetForm();  // VosSet_Form_Load
    std::unique_ptr<Image> Background;
    ControlArray<Image> Image1;    // the four option names
    ControlArray<Image> Command2;  // the four toggles
    ControlArray<Image> Command1;  // 0 OK, 1 Cancel
    // Toggled an odd number of times since the last OK or Cancel.
    std::array<bool, 4> PendingToggle{};
};

// The dialog, loaded once on first reference and then only shown and hidden.
VosSetForm& VosSet();
bool VosSetLoaded();
// Forgets the dialog (tests).
void UnloadVosSet();

void VosSet_Command2_Click(int index);
void VosSet_Command1_Click(int index);

} // namespace jc
