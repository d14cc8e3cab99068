/*
 * Shows and sounds another seat's claim. One table maps a claim kind to its word picture and voice
 * number, and AnnounceClaim uses it after placing the bubble, then resets the bubble state in Data
 * so that the display time starts afresh. The own seat, position 0, has no bubble and is refused.
 */
#include "play/claim_bubble.h"

#include "connection/message.h"
#include "platform/runtime_error.h"
#include "shell/main_form.h"
#include "shell/sound.h"
#include "table/data.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

struct KindWords {
    std::int16_t kind;
    int wordIndex;
    const char* voice;
};

// The one-tile kongs come as kind 64 too and are announced as an added kong.
constexpr KindWords kAnnouncements[] = {
    {ClaimChi, 0, "01"},      {ClaimPeng, 1, "02"},    {ClaimMingGang, 2, "03"},
    {ClaimAnGang, 3, "06"},   {ClaimAddGang, 6, "03"}, {ClaimWin, 7, "09"},
};

// Null for a kind outside the table, which the callers turn into -1 or an empty string.
const KindWords* announcement(std::int16_t kind)
{
    for (const KindWords& k : kAnnouncements)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

void placeBubble(int pos)
{
    MainFormWindow& f = MainForm();
    Image& bubble = f.Speak(pos - 1);
    switch (pos) {
    case 1: bubble.Move(8 * Data.ScaleX, 280 * Data.ScaleY); break;
    case 2: {
        const Image& tou = f.Tou(2);
        bubble.Move(tou.Left() + 0.8f * tou.Width(), tou.Top() + 0.8f * tou.Height());
        break;
    }
    default: bubble.Move(936 * Data.ScaleX, 280 * Data.ScaleY); break;
    }
    Image& words = *f.Words;
    // The words sit inside the bubble by fractions of its size: a bubble at left 100 and 200 wide
    // puts them at 134. They are raised after the bubble, or it would cover them.
    words.Move(bubble.Left() + 0.17f * bubble.Width(), bubble.Top() + 0.24f * bubble.Height());
    bubble.SetVisible(true);
    words.SetVisible(true);
    bubble.BringToFront();
    words.BringToFront();
}

} // namespace

void PlaceClaimBubble(int pos) { placeBubble(pos); }

int ClaimWordIndex(std::int16_t kind)
{
    const KindWords* k = announcement(kind);
    return k ? k->wordIndex : -1;
}

QString ClaimVoiceNumber(std::int16_t kind)
{
    const KindWords* k = announcement(kind);
    return k ? QString::fromLatin1(k->voice) : QString();
}

void AnnounceClaim(int pos, std::int16_t kind)
{
    // Checked before anything is drawn, since pos - 1 indexes the bubbles.
    CheckIndex(pos, 1, 3, "claim bubble position");
    if (kind > 1)
        placeBubble(pos);
    MainFormWindow& f = MainForm();
    // From here on a sound or a picture that fails is passed over.
    if (Data.ActionSoundOn)
        PlaySoundFile(EffectFile[2], false);
    const int word = ClaimWordIndex(kind);
    if (word >= 0)
        LoadResourcePicture(*f.Words, WordPics[static_cast<size_t>(word)]);
    QString voice;
    const QString number = ClaimVoiceNumber(kind);
    if (Data.ActionSoundOn && !number.isEmpty())
        voice = VoicePath(Data.Player[static_cast<size_t>(pos)], number);
    if (Data.ActionSoundOn) {
        // The voice cuts the effect off; an empty name only stops it.
        PlaySoundFile(voice, false);
        SetSoundVolume(3000);
    }
    Data.BubbleShown = true;
    Data.BubbleTicks = 0;
    Data.BubbleIndex = static_cast<std::int16_t>(pos - 1);
    // BubbleIndex remembers a single bubble, so one left from an earlier claim is hidden here.
    for (int i = 1; i <= 3; ++i)
        if (i != pos)
            f.Speak(i - 1).SetVisible(false);
}

} // namespace jc
