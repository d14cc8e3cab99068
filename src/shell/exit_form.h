#pragma once
// The exit dialog frmExit: asks before the player leaves the table, with a
// warning while a hand is being played.
#include "platform/controls.h"
#include "platform/form.h"

namespace jc {

class ExitForm : public Form {
public:
    ExitForm();  // frmExit_Form_Load
    std::unique_ptr<Image> Background;
    std::unique_ptr<Label> Label1;  // "您真的要退出吗？"
    std::unique_ptr<Label> Label2;  // the warning during a hand
    std::unique_ptr<Image> pbCloseMe;
    std::unique_ptr<Image> pbCancel;
};

// The dialog, loaded on first reference.
ExitForm& frmExit();
bool ExitDialogLoaded();
// Unloads it; the next reference loads it again.
void UnloadExitDialog();

// The exit button and Esc on the table: hides a visible dialog, or opens it
// centred over the main window with the warning decided now.
void ToggleExitDialog();
void frmExit_pbCloseMe_Click();
void frmExit_pbCancel_Click();

} // namespace jc
