/*
 * Each of the four options has just two states, so flip serves both a toggle click and Cancel:
 * Cancel flips once more whatever was flipped an odd number of times. flip writes straight into
 * Data, so OK has nothing to apply and only clears the pending marks. The dialog object outlives
 * hiding, which keeps its toggle pictures and marks between showings until UnloadVosSet drops it.
 */
#include "shell/vos_set_form.h"

#include <memory>

#include "connection/lobby.h"
#include "platform/pictures.h"
#include "shell/sound.h"
#include "table/data.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

std::unique_ptr<VosSetForm> dialog;

const char* const kOptionPictures[4] = {"vos_music", "vos_system", "vos_action", "vos_dialect"};

// DialogPics entries.
constexpr int kOk = 0, kCancel = 2, kSwitchOff = 4, kSwitchOn = 5, kMandarinPic = 6, kDialectPic = 7;

void putPicture(Image& button, int dialogPic)
{
    LoadResourcePicture(button, DialogPics[static_cast<size_t>(dialogPic)]);
}

// The corner position is provisional: the constructor moves the buttons once the places they
// depend on are known.
std::unique_ptr<Image> newButton(QWidget* parent)
{
    auto button = std::make_unique<Image>(parent);
    button->SetBounds(0, 0, 65, 30);
    button->SetHandCursor(true);
    return button;
}

// Player 0 stands for all four, because flip gives every player the same voice set.
bool isMandarin() { return Data.Player[0].VoiceSet == QLatin1String("00"); }

// Switches option i and shows on its toggle what the next click will do.
void flip(VosSetForm& d, int i)
{
    Image& toggle = d.Command2(i);
    switch (i) {
    case VosMusic:
        if (Data.MusicOn) {
            Data.MusicOn = false;
            StopSound();
            putPicture(toggle, kSwitchOn);
        } else {
            Data.MusicOn = true;
            PlaySoundFile(EffectFile[1], true);
            SetSoundVolume(3000);
            putPicture(toggle, kSwitchOff);
        }
        break;
    case VosSystem:
    case VosAction: {
        // The reference picks one of two flags, so that both options share the inversion and the
        // picture choice below.
        bool& option = i == VosSystem ? Data.SystemSoundOn : Data.ActionSoundOn;
        option = !option;
        putPicture(toggle, option ? kSwitchOff : kSwitchOn);
        break;
    }
    case VosDialect: {
        // Read once before the loop, since the first pass overwrites the voice set of player 0
        // that isMandarin looks at. Starting from "00", all four players get "27"; asked again
        // inside the loop, the answer would change after player 0.
        const bool toDialect = isMandarin();
        for (int p = 0; p < 4; ++p) {
            PlayerInfo& player = Data.Player[static_cast<size_t>(p)];
            player.VoiceSet = toDialect ? QStringLiteral("27") : QStringLiteral("00");
            // Only players with Sex 1 change their sub-voice: the dialect takes it from
            // VoiceSubCopy, and the way back sets the fixed "30".
            if (player.Sex == 1)
                player.VoiceSub = toDialect ? Data.VoiceSubCopy[static_cast<size_t>(p)] : QStringLiteral("30");
        }
        putPicture(toggle, toDialect ? kMandarinPic : kDialectPic);
        break;
    }
    default: break;
    }
}

} // namespace

VosSetForm::VosSetForm() : Form(QStringLiteral("音效设置"), 221, 331)
{
    QWidget* w = Window();
    // The background picture carries the frame.
    w->setWindowFlag(Qt::FramelessWindowHint);
    Background = std::make_unique<Image>(w);
    Background->SetStretch(true);
    Background->SetBounds(0, 0, 220, 330);
    Background->SetPicture(WindowPicture(QStringLiteral("vosset")), 0);
    for (int i = 0; i < 4; ++i) {
        auto label = std::make_unique<Image>(w);
        label->SetStretch(true);
        // Rows are 56 apart, so the names start at 40, 96, 152 and 208.
        label->SetBounds(16, 40.0f + 56.0f * i, 91, 35);
        label->SetPicture(WindowPicture(QString::fromLatin1(kOptionPictures[i])), 0);
        Image1.Add(std::move(label));
    }

    Command1.Add(newButton(w));
    Command1.Add(newButton(w));
    putPicture(Command1(0), kOk);
    putPicture(Command1(1), kCancel);
    Command1(0).Move(28, 264);
    // With a button 65 wide, Cancel starts at 28 + 1.4 * 65 = 119, which leaves a gap of 26.
    Command1(1).Move(Command1(0).Left() + 1.4f * Command1(0).Width(), Command1(0).Top());

    Command2.SetFirst(newButton(w));
    for (int i = 1; i <= 3; ++i)
        Command2.Load(i).SetVisible(true);
    for (int i = 0; i < 4; ++i) {
        PendingToggle[static_cast<size_t>(i)] = false;
        Image& toggle = Command2(i);
        toggle.SetBounds(0, 0, 65, 30);
        // The toggles follow the names' bounds: 16 + 91 + 20 puts them at 127, and the first row's
        // top at 43.
        toggle.Move(Image1(i).Left() + Image1(i).Width() + 20, Image1(i).Top() + 3);
        // The picture names the language a click would switch to, hence the opposite of the
        // current one.
        if (i == VosDialect)
            putPicture(toggle, isMandarin() ? kDialectPic : kMandarinPic);
        else
            putPicture(toggle, kSwitchOff);
    }
    // The index is captured by value, because the handler runs long after the loop variable is
    // gone.
    for (int i = 0; i < 4; ++i)
        Command2(i).onClick = [i](int, int, float, float) { VosSet_Command2_Click(i); };
    for (int i = 0; i < 2; ++i)
        Command1(i).onClick = [i](int, int, float, float) { VosSet_Command1_Click(i); };
}

VosSetForm& VosSet()
{
    if (!dialog)
        dialog = std::make_unique<VosSetForm>();
    return *dialog;
}

bool VosSetLoaded() { return dialog != nullptr; }
// References obtained from VosSet() end here; the next call builds a new dialog with no pending
// toggles.
void UnloadVosSet() { dialog.reset(); }

void VosSet_Command2_Click(int index)
{
    WithErrorExit([index] {
        CheckIndex(index, 0, 3, "sound option");
        VosSetForm& d = VosSet();
        bool& pending = d.PendingToggle[static_cast<size_t>(index)];
        // Only the parity is kept: three clicks leave the mark set and two leave it clear.
        pending = !pending;
        flip(d, index);
    });
}

void VosSet_Command1_Click(int index)
{
    WithErrorExit([index] {
        CheckIndex(index, 0, 1, "dialog button");
        VosSetForm& d = VosSet();
        d.Hide();
        // One flip per marked option is enough to restore it. Music clicked three times is now the
        // opposite of what it was, and the fourth flip brings it back, sound included.
        if (index == 1)
            for (int i = 0; i < 4; ++i)
                if (d.PendingToggle[static_cast<size_t>(i)])
                    flip(d, i);
        // OK clears the marks as well, so a later Cancel cannot undo choices that were already
        // accepted.
        d.PendingToggle.fill(false);
    });
}

} // namespace jc
