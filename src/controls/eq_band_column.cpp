/*
 * Sets up one band column of an equaliser page and shows its bypass state. SetUpEqBandColumn gives
 * each of the three numeric edits its spin as buddy, a range and a kind. It then configures the
 * vertical gain slider's bitmaps, range and margins, makes the gain edit its buddy, and sets the
 * bypass button's bitmaps. ShowEqBandBypass always sets the button's check, and when bypassed also
 * moves the gain edit, spin and slider to the same position.
 */
#include "controls/eq_band_column.h"

#include "controls/bitmap_slider.h"
#include "controls/num_edit.h"
#include "controls/num_spin.h"
#include "controls/state_button.h"

void SetUpEqBandColumn(const EqBandColumn& c, const EqSliderArt& art, const QFont& editFont)
{
    struct Pair {
        CNumEdit* edit;
        CNumSpin* spin;
        int min, max, kind;
        bool kindFirst;  // the kind is set before the range, so the spin steps by it
    };
    // Each row is edit, spin, range and kind. Only the Q row sets its kind (11) before the spin's
    // range; frequency (kind 4) and gain (kind 10) set theirs afterwards.
    for (const Pair& p : {Pair{c.freq, c.freqSpin, 20, 20000, 4, false}, Pair{c.q, c.qSpin, 0, 295, 11, true},
                          Pair{c.gain, c.gainSpin, 80, 320, 10, false}}) {
        p.spin->SetBuddy(p.edit);
        if (p.kindFirst) p.edit->SetKind(p.kind);
        p.spin->SetRange(p.min, p.max);
        // Only the gain kind gets a scale and offset, so its step range 80..320 is shown in tenths
        // around zero, with step 200 reading 0.0.
        if (p.kind == 10) {
            p.edit->SetScale(0.1);
            p.edit->SetOffset(20.0);
        }
        p.edit->SetKind(p.kind);
        p.edit->setFont(editFont);
    }
    // Ties the gain edit to the slider as well as to its spin.
    c.gain->SetCompanionSlider(c.slider);

    CBitmapSlider* s = c.slider;
    s->SetVertical(true);
    s->SetBitmapChannel(art.track, art.trackActive, false, CBitmapSlider::PixelKey, 0, 0);
    s->SetBitmapThumb(art.thumb, art.thumbActive, true, CBitmapSlider::PixelKey, 0, 0);
    // The slider's 0..240 covers as many steps as the gain spin's 80..320.
    s->SetRange(0, 240);
    s->SetMargin(art.left, art.top, art.right, art.bottom);
    s->EnableMouseMoveNotify(true);
    s->SetKind(10);
    s->SetBuddyEdit(c.gain);

    c.bypass->SetBitmaps(8832, 8833, 8833, 8830, 8831, 8831);
    c.bypass->EnableMouseMoveNotify(true);
}

void ShowEqBandBypass(const EqBandColumn& c, bool bypassed)
{
    c.bypass->SetCheck(bypassed);
    // An unchecked bypass leaves the gain where it is.
    if (!bypassed) return;
    c.gain->setText(QStringLiteral("0.0"));
    c.gainSpin->SetPos(200);
    c.slider->SetValue(200);
}
