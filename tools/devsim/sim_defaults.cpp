#include "devsim/sim_defaults.h"

#include <algorithm>
#include <cstring>

namespace devsim {

namespace {

// The image layout as the device keeps it (little-endian fields). Written out here, not taken
// from the program, so that the simulator's factory data does not share the program's mistakes.
constexpr int EffectArea = 32, MicRow = 184, InputRows = 296, InputRowSize = 288, OutputRows = 1448,
              OutputRowSize = 296, ItemSize = 8, BandCount = 31, MicBandCount = 9;

constexpr int ThirdOctave[BandCount] = {20,   25,   32,   40,   50,   63,   80,    100,   125,   160, 200,
                                        250,  315,  400,  500,  630,  800,  1000,  1250,  1600,  2000, 2500,
                                        3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// splitmix64: small, and the same numbers on every machine and library (the standard
// distributions are not).
class Seeded {
public:
    explicit Seeded(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // lo..hi, both included.
    int In(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool Chance(int percent) { return In(1, 100) <= percent; }

private:
    std::uint64_t state_;
};

void Put16(std::uint8_t* p, int v)
{
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

void PutText(std::uint8_t* p, int size, const char* text)
{
    std::memset(p, 0, static_cast<std::size_t>(size));
    std::memcpy(p, text, std::min<std::size_t>(std::strlen(text), static_cast<std::size_t>(size)));
}

// One band item: frequency, gain code (steps + 400; the editors allow -12..+12 dB, codes 480..720,
// and 600 is 0 dB, which the program shows bypassed), bandwidth index 0..295, slope, kind.
void PutBand(std::uint8_t* p, int freq, int gainCode, int bandwidth, int slope, int kind)
{
    Put16(p, freq);
    Put16(p + 2, gainCode);
    Put16(p + 4, bandwidth);
    p[6] = static_cast<std::uint8_t>(slope);
    p[7] = static_cast<std::uint8_t>(kind);
}

int BandGain(Seeded& r) { return r.Chance(25) ? 600 : r.In(480, 720); }

// A band frequency near the third-octave point of band j (within a third of an octave), or the
// point itself for an equaliser in graphic mode.
int BandFrequency(Seeded& r, int j, bool graphic)
{
    if (graphic) return ThirdOctave[j];
    const int f = ThirdOctave[j] * r.In(80, 125) / 100;
    return std::clamp(f, 20, 20000);
}

void PutPeakingBands(Seeded& r, std::uint8_t* row, int count, bool graphic)
{
    for (int j = 0; j < count; ++j)
        PutBand(row + ItemSize * j, BandFrequency(r, j, graphic), BandGain(r), r.In(0, 295), 0, 0);
}

// High-pass and low-pass: 20..20000 Hz with the high-pass below the low-pass, crossover type
// 0..2 (Linkwitz-Riley, Butterworth, Bessel) and a slope index from the given range.
void PutCrossover(Seeded& r, std::uint8_t* p, int slopeLo, int slopeHi)
{
    const int hp = r.Chance(30) ? 20 : r.In(20, 2000);
    const int lp = r.Chance(30) ? 20000 : r.In(std::max(hp, 1000), 20000);
    Put16(p, hp);
    p[2] = static_cast<std::uint8_t>(r.In(0, 2));
    p[3] = static_cast<std::uint8_t>(r.In(slopeLo, slopeHi));
    Put16(p + 4, lp);
    p[6] = static_cast<std::uint8_t>(r.In(0, 2));
    p[7] = static_cast<std::uint8_t>(r.In(slopeLo, slopeHi));
}

const char* const OutputNames[] = {"Door L", "Door R", "Kick L", "Kick R", "Dash", "Rear L", "Rear R",
                                   "Pillar", "Sub",    "Sub 2",  "Zone B", "Zone C", "Tweet",  "Mid"};
const char* const InputNames[] = {"Radio", "Phone", "Player", "Aux", "Deck", "Tuner", "Nav"};

template <std::size_t N>
const char* Pick(Seeded& r, const char* const (&names)[N])
{
    return names[r.In(0, static_cast<int>(N) - 1)];
}

// Speaker layouts a car's installation can have: every side a full-range speaker, a two-way or a
// three-way set, no position twice. Channels 1..12.
constexpr std::uint8_t Layouts[][12] = {
    {1, 7, 5, 11, 13, 16, 14, 17, 19, 20, 22, 23},  // two-way fronts, rear and centre, subwoofer pair
    {1, 7, 2, 8, 3, 9, 15, 18, 21, 24, 0, 0},       // three-way fronts, full-range rear and centre
    {4, 10, 3, 9, 13, 16, 14, 17, 21, 22, 23, 0},   // midrange-tweeter and woofer fronts
};

void PutOutputRow(Seeded& r, std::uint8_t* row, int channel, int position)
{
    const bool graphic = r.Chance(30);
    PutPeakingBands(r, row, BandCount, graphic);
    row[248] = r.Chance(85) ? 1 : 0;                        // on
    row[249] = static_cast<std::uint8_t>(r.In(0, 1));       // polarity
    Put16(row + 250, r.Chance(10) ? 0 : r.In(300, 599));    // gain, 0.1 dB from -60 dB; 0 is off
    Put16(row + 252, r.In(0, 1920));                        // delay
    row[254] = graphic ? 1 : 0;                             // equaliser mode
    row[255] = static_cast<std::uint8_t>(position);
    PutCrossover(r, row + 256, 0, 7);
    for (int k = 0; k < 16; ++k) row[264 + k] = static_cast<std::uint8_t>(r.Chance(40) ? 0 : r.In(1, 100));
    Put16(row + 280, r.In(0, 420));                         // limiter threshold
    Put16(row + 282, r.In(20, 200));                        // attack
    Put16(row + 284, r.In(50, 4950));                       // release
    row[286] = 0;                                           // not interpreted
    row[287] = static_cast<std::uint8_t>(channel);          // link group: every channel on its own
    if (channel == 0) {
        // The lock record: plain data, L/R link off, no password.
        const std::uint8_t lock[8] = {0x20, 0, 0x20, 0x20, 0x20, 0x20, 0x20, 0};
        std::memcpy(row + 288, lock, sizeof lock);
    } else {
        PutText(row + 288, 8, Pick(r, OutputNames));
    }
}

void PutInputRow(Seeded& r, std::uint8_t* row)
{
    const bool graphic = r.Chance(50);
    PutPeakingBands(r, row, BandCount, graphic);
    row[249] = static_cast<std::uint8_t>(r.In(0, 1));       // polarity
    row[250] = graphic ? 1 : 0;                             // equaliser mode
    row[251] = r.Chance(85) ? 1 : 0;                        // on
    Put16(row + 252, r.In(0, 1920));                        // delay
    Put16(row + 254, r.In(300, 599));                       // gain
    PutCrossover(r, row + 256, 1, 2);
    row[264] = static_cast<std::uint8_t>(r.In(0, 100));     // level, dBu + 120, 0 off
    Put16(row + 272, r.In(400, 600));                       // input settings
    row[274] = static_cast<std::uint8_t>(r.In(0, 10));
    row[275] = static_cast<std::uint8_t>(r.In(0, 10));
    PutText(row + 280, 8, Pick(r, InputNames));             // at most 7 characters and a zero
}

void PutMicRow(Seeded& r, std::uint8_t* row)
{
    PutPeakingBands(r, row, MicBandCount, false);
    // The outer bands are shelves, as the program builds them: low shelf first, high shelf last,
    // 6 or 12 dB/oct.
    row[6] = static_cast<std::uint8_t>(r.In(0, 1));
    row[7] = 1;
    row[ItemSize * (MicBandCount - 1) + 6] = static_cast<std::uint8_t>(r.In(0, 1));
    row[ItemSize * (MicBandCount - 1) + 7] = 2;
    row[72] = static_cast<std::uint8_t>(r.In(1, 10));       // level step
    row[73] = static_cast<std::uint8_t>(r.In(0, 1));        // polarity
    row[74] = static_cast<std::uint8_t>(r.In(0, 1));        // mode
    row[75] = 1;                                            // on
    Put16(row + 76, r.In(0, 1920));                         // delay
    Put16(row + 78, r.In(200, 599));                        // gain
    PutCrossover(r, row + 80, 1, 2);
    row[88] = static_cast<std::uint8_t>(r.In(0, 100));      // level in dBu + 120
    Put16(row + 96, r.In(400, 600));                        // mic settings
    row[98] = static_cast<std::uint8_t>(r.In(0, 10));
    row[99] = static_cast<std::uint8_t>(r.In(0, 10));
    PutText(row + 104, 8, "Mic");
}

void PutEffectArea(Seeded& r, std::uint8_t* area)
{
    PutPeakingBands(r, area, 3, false);
    for (int k = 3; k < 8; ++k) PutBand(area + ItemSize * k, 1000, 600, 0, 0, 0);
    PutCrossover(r, area + 120, 1, 2);
    for (int at : {128, 129, 130, 131, 134, 136, 137, 138, 139, 140, 143})
        area[at] = static_cast<std::uint8_t>(r.In(0, 100));
    PutText(area + 144, 8, "Hall");
}

void PutImage(Seeded& r, std::uint8_t* image, const char* name, const std::uint8_t (&layout)[12])
{
    std::memset(image, 0, FactoryImageSize);
    PutText(image, 16, name);  // at most 15 characters and a zero
    PutEffectArea(r, image + EffectArea);
    PutMicRow(r, image + MicRow);
    for (int i = 0; i < 4; ++i) PutInputRow(r, image + InputRows + InputRowSize * i);
    for (int c = 0; c < 12; ++c) PutOutputRow(r, image + OutputRows + OutputRowSize * c, c, layout[c]);
}

}  // namespace

DeviceDefaults BuildDeviceDefaults(std::uint64_t seed)
{
    Seeded r(seed);
    DeviceDefaults d;
    const auto& layout = Layouts[r.In(0, static_cast<int>(std::size(Layouts)) - 1)];
    d.images.assign(static_cast<std::size_t>(FactorySlots) * FactoryImageSize, 0);
    PutImage(r, d.images.data(), "Factory", layout);
    for (int s = 1; s < FactorySlots; ++s) {
        const std::string name = "Preset " + std::to_string(s);
        PutImage(r, d.images.data() + s * FactoryImageSize, name.c_str(), layout);
    }

    // Input row: the source (AUX1, which has its own input record), then the level of each
    // source, 0..66 (60 is 0 dB).
    d.inputRow[0] = 3;
    for (int k = 1; k < 8; ++k) d.inputRow[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(r.In(20, 59));
    // Level row: master level 0..66 (16-bit), level D 0..100, noise gate 0..80, source flag 0,
    // setting 0..100, master output on, and the copy of the noise gate.
    const int gate = r.In(1, 80);
    d.levelRow = {static_cast<std::uint8_t>(r.In(30, 59)), 0, static_cast<std::uint8_t>(r.In(0, 100)),
                  static_cast<std::uint8_t>(gate), 0, static_cast<std::uint8_t>(r.In(0, 100)), 1,
                  static_cast<std::uint8_t>(gate)};
    std::copy_n(layout, 8, d.speakerRow1.begin());
    std::copy_n(layout + 8, 4, d.speakerRow2.begin());
    // Option row: boot source AUX1, stereo mode on, second source AUX2 (one the AUX1 source allows),
    // settings A 0..120, attenuation 0..100, C 2..30 seconds.
    d.optionRow = {0, 3, 0, 0, 4, static_cast<std::uint8_t>(r.In(0, 120)), static_cast<std::uint8_t>(r.In(0, 100)),
                   static_cast<std::uint8_t>(r.In(3, 30))};
    d.version = "VURI-BV1.00";
    return d;
}

}  // namespace devsim
