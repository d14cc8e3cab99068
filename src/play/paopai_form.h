#pragma once
// The pao dialog: the dealer picks a pao count, the others agree or not.
// The dispatcher fills and opens it; its handlers send the answer.
#include <QObject>

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/timer.h"

namespace jc {

class PaopaiForm : public Form {
public:
    PaopaiForm();
    ~PaopaiForm() override;
    std::unique_ptr<PictureBox> Background;
    ControlArray<Image> Img_pao;  // the twelve count pictures, index = count
    ControlArray<Image> Ima_g;    // 0 disagree, 1 agree: index = the answer
    std::unique_ptr<Label> lb_paopai;
    std::unique_ptr<Label> pp;    // the countdown
    Timer PP_time;

    QObject* KeepOnTopFilter() const { return keepOnTop_.get(); }

private:
    std::unique_ptr<QObject> keepOnTop_;
};

PaopaiForm& Paopai();
void UnloadPaopai();
// Stops the countdown and hides the dialog, if it was ever loaded: an answer
// left to count down would reach the next table after a leave.
void ClosePaopai();

// The load handler, run once when the form loads: centred over the main
// window and kept above it.
void Paopai_Form_Load(PaopaiForm& form);
// The dealer's count click (0..11).
void Paopai_Img_pao_Click(int index);
// The answer click: 1 agree, 0 disagree.
void Paopai_Ima_g_Click(int index);
// One second of the countdown; at 0 the default answer goes out.
void Paopai_PP_time_Timer();

} // namespace jc
