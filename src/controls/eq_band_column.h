#pragma once
// One band column of an equaliser page: frequency, Q and gain edits with their hidden spins, the
// vertical gain slider and the bypass button, set up alike on every page that edits bands: 20 Hz
// to 20 kHz, bandwidth index 0..295, gain steps 80..320 shown in 0.1 dB around 0 dB, the slider
// over 0..240 (+12 dB at the top) with the gain edit as its buddy, the bypass button's dots.
#include <QFont>

class CBitmapSlider;
class CNumEdit;
class CNumSpin;
class CStateButton;

struct EqBandColumn {
    CNumEdit* freq;
    CNumSpin* freqSpin;
    CNumEdit* q;
    CNumSpin* qSpin;
    CNumEdit* gain;
    CNumSpin* gainSpin;
    CBitmapSlider* slider;
    CStateButton* bypass;
};

// The slider's bitmaps and margins (left, top, right, bottom) on the page's art.
struct EqSliderArt {
    int track, trackActive, thumb, thumbActive;
    int left, top, right, bottom;
};

void SetUpEqBandColumn(const EqBandColumn& column, const EqSliderArt& art, const QFont& editFont);
// Shows a band's bypass: checked, the band's gain reads 0.0 dB (200 steps) on its edit, spin and
// slider; unchecked changes nothing but the button.
void ShowEqBandBypass(const EqBandColumn& column, bool bypassed);
