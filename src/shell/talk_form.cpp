#include "shell/talk_form.h"

namespace jc {

namespace {
LazyForm<TalkForm> talk;
}

TalkForm::TalkForm() : Form(QStringLiteral("聊天"), 340, 260)
{
    Text1 = std::make_unique<ListBox>(Window());
    Text1->SetBounds(0, 0, 340, 260);
    Text1->SetColors(Qt::black, QColor(128, 255, 255));
}

TalkForm& Talk() { return talk.Get(); }
void UnloadTalk() { talk.Unload(); }

} // namespace jc
