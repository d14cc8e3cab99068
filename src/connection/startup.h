#pragma once

namespace jc {

// The main window's load handler: runs once at program start.
void MainForm_Form_Load();
// The unload handler: ends the program.
void MainForm_Form_Unload();

} // namespace jc
