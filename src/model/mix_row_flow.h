#pragma once
// How a change of one mix row's level travels through the row: the five ways a level changes,
// each with its own order of steps, and the pieces of arithmetic they share. The panel supplies
// the steps (MixRowSteps); the order lives here so that it can be checked without a window.
#include <array>
#include <cstdint>
#include <string_view>

#include "model/mix_tables.h"

enum class MixWay { EditCommit, SpinStep, SliderChange, StepDown, StepUp };

enum class MixStep {
    PostMeterRedraw = 1,
    ShowEdit,
    SetSpin,  // in a slider change a refusal ends the update
    ShowSlider,
    ShowCompactSlider,
    ShowLabel,
    StoreRecord,
    SetSwitch,
    SetIndicator,
    SaveLevel,
    PostLevelEdited,  // always last
};

struct MixStepList {
    std::array<MixStep, 11> steps{};
    int count = 0;
};

// The steps of a way, in the order the row runs them.
MixStepList MixStepsOf(MixWay way);

// The row's side of each step. SetSpin returns false when the spin refuses the level.
class MixRowSteps {
public:
    virtual ~MixRowSteps() = default;
    virtual void Run(MixStep step, int row, int level) = 0;
    virtual bool SetSpin(int row, int level) = 0;
    // Called instead of the remaining steps when a slider change's spin refuses.
    virtual void OnSpinRefused(int row) = 0;
};

// Runs the steps of `way` for row (1..16) and level (clamped to 0..100). A row outside 1..16
// runs nothing. Returns false when the update ended early (slider change refused by the spin).
bool RunMixRowUpdate(MixWay way, int row, int level, MixRowSteps& steps);

// The level a way starts from: the edit's value, the spin/slider position, or the position
// one step down/up, always within 0..100.
int MixLevelFor(MixWay way, int value);
// An edit's text as a level: leading blanks and a sign allowed, digits up to the first other
// character, no digits 0, clamped to 0..100.
int MixLevelFromText(std::string_view text);
// A stored level as the rows show it: 0..100 as it is, above 100 refused.
constexpr bool MixLevelAccepted(int level) { return level >= 0 && level <= MixLevelMax; }

// Image offset of row's byte in the output row of channel, or -1 when either is out of range.
int MixImageOffset(int channel, int row);
// Stores the level byte of row for channel in the image; false (nothing written) out of range.
bool StoreMixLevelInImage(std::uint8_t* image, int channel, int row, std::uint8_t level);
// The device item that carries row's half of the levels (33 rows 1-8, 34 rows 9-16), 0 otherwise.
int MixItemOfRow(int row);

class CKTV_OutData;
// The sixteen levels of channel's output row in image into its record (through the setters, so
// a level that differs is marked for the device as any edit is). Nothing for a channel outside 0..11.
void LoadMixLevelsFromImage(CKTV_OutData& out, const std::uint8_t* image, int channel);
