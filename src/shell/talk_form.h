#pragma once
// The chat history window.
#include "platform/controls.h"
#include "platform/form.h"

namespace jc {

class TalkForm : public Form {
public:
    TalkForm();
    std::unique_ptr<ListBox> Text1;
};

TalkForm& Talk();
void UnloadTalk();

} // namespace jc
