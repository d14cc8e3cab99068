#pragma once
// The pao dialog: the dealer picks a pao count, the others agree or not.
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/timer.h"

namespace jc {

class PaopaiForm : public Form {
public:
    PaopaiForm();
    ControlArray<Image> Img_pao;  // the twelve count pictures
    ControlArray<Image> Ima_g;    // 0 disagree, 1 agree
    std::unique_ptr<Label> lb_paopai;
    std::unique_ptr<Label> pp;    // the countdown
    Timer PP_time;
};

PaopaiForm& Paopai();
void UnloadPaopai();

} // namespace jc
