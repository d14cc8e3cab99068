#include "play/paopai_form.h"

namespace jc {

namespace {
LazyForm<PaopaiForm> paopai;
}

PaopaiForm::PaopaiForm() : Form(QStringLiteral("跑牌"), 420, 200)
{
    QWidget* w = Window();
    for (int i = 0; i < 12; ++i) {
        auto img = std::make_unique<Image>(w);
        img->SetStretch(true);
        img->SetBounds(10 + 33.0f * i, 60, 30, 30);
        img->SetVisible(false);
        Img_pao.Add(std::move(img));
    }
    for (int i = 0; i < 2; ++i) {
        auto img = std::make_unique<Image>(w);
        img->SetStretch(true);
        img->SetBounds(120 + 100.0f * i, 120, 60, 24);
        img->SetVisible(false);
        Ima_g.Add(std::move(img));
    }
    lb_paopai = std::make_unique<Label>(w);
    lb_paopai->SetBounds(10, 10, 340, 30);
    pp = std::make_unique<Label>(w);
    pp->SetBounds(360, 10, 40, 30);
    pp->SetCaption(QStringLiteral("5"));
    PP_time.SetInterval(1000);
}

PaopaiForm& Paopai() { return paopai.Get(); }
void UnloadPaopai() { paopai.Unload(); }

} // namespace jc
