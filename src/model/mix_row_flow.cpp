/*
 * Turns each way a mix row's level can change into a fixed list of steps and runs them against the
 * panel's MixRowSteps, together with the level arithmetic the ways share. RunMixRowUpdate checks
 * the row, clamps the level, takes the list from MixStepsOf and hands each step to the panel in
 * order; SetSpin is the one step whose answer it reads. MixImageOffset places a row's level byte
 * in a channel's output row of the image, and both StoreMixLevelInImage and LoadMixLevelsFromImage
 * go through it.
 */
#include "model/mix_row_flow.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>

#include "model/ktv_out_data.h"
#include "model/parameter_image.h"

namespace {

using S = MixStep;

MixStepList Make(std::initializer_list<MixStep> steps)
{
    MixStepList list;
    // Appends in the given order; the array has room for eleven steps, and each list below has
    // eight or nine.
    for (MixStep s : steps) list.steps[static_cast<std::size_t>(list.count++)] = s;
    return list;
}

// Row 1 is at byte 264 and row 16 at byte 279 of the channel's output row.
constexpr int MixLevelByteBase = 263;  // row n at byte 263 + n of an output row

}  // namespace

MixStepList MixStepsOf(MixWay way)
{
    switch (way) {
    case MixWay::EditCommit:
        // The edit is where the level came from, so this way never runs ShowEdit; it posts the
        // meter redraw before it touches any other control.
        return Make({S::PostMeterRedraw, S::SetSpin, S::ShowSlider, S::ShowCompactSlider,
                     S::StoreRecord, S::SetSwitch, S::SetIndicator, S::SaveLevel, S::PostLevelEdited});
    case MixWay::SpinStep:
        return Make({S::ShowEdit, S::ShowSlider, S::ShowCompactSlider, S::ShowLabel, S::SaveLevel,
                     S::StoreRecord, S::SetSwitch, S::SetIndicator, S::PostLevelEdited});
    case MixWay::SliderChange:
        // SaveLevel runs first here, so the saved level is already updated even when the spin then
        // refuses and the update stops.
        return Make({S::SaveLevel, S::ShowEdit, S::SetSpin, S::ShowCompactSlider, S::ShowLabel,
                     S::StoreRecord, S::SetSwitch, S::SetIndicator, S::PostLevelEdited});
    // Both step ways share one list and are the only ways without SetSwitch and SetIndicator, so a
    // step leaves the switch and the indicator as they were.
    case MixWay::StepDown:
    case MixWay::StepUp:
        return Make({S::ShowEdit, S::ShowSlider, S::ShowCompactSlider, S::SetSpin, S::ShowLabel,
                     S::SaveLevel, S::StoreRecord, S::PostLevelEdited});
    }
    // Reached only for a value outside the enum: an empty list, so RunMixRowUpdate runs no step
    // and still returns true.
    return {};
}

bool RunMixRowUpdate(MixWay way, int row, int level, MixRowSteps& steps)
{
    // The row is checked before anything runs; the level is clamped, so 130 arrives as 100 and -5
    // as 0.
    if (row < 1 || row > MixRowCount) return false;
    level = std::clamp(level, 0, MixLevelMax);
    const MixStepList list = MixStepsOf(way);
    for (int i = 0; i < list.count; ++i) {
        const MixStep step = list.steps[static_cast<std::size_t>(i)];
        if (step == MixStep::SetSpin) {
            const bool accepted = steps.SetSpin(row, level);
            // In every other way a refused spin is passed over and the remaining steps still run.
            if (!accepted && way == MixWay::SliderChange) {
                steps.OnSpinRefused(row);
                return false;
            }
            continue;
        }
        steps.Run(step, row, level);
    }
    return true;
}

int MixLevelFor(MixWay way, int value)
{
    switch (way) {
    case MixWay::StepDown: value -= 1; break;
    case MixWay::StepUp: value += 1; break;
    default: break;
    }
    // Clamping after the step keeps the ends fixed: StepUp from 100 gives 100, StepDown from 0
    // gives 0.
    return std::clamp(value, 0, MixLevelMax);
}

int MixLevelFromText(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // A minus sign still lets the digits be read, but the result is 0: "  -7" gives 0, " 42abc"
    // gives 42, "250" gives 100 and "" gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > MixLevelMax) value = MixLevelMax + 1;  // no overflow on long digit runs
    }
    if (negative) return 0;
    return static_cast<int>(std::min<long>(value, MixLevelMax));
}

int MixImageOffset(int channel, int row)
{
    if (channel < 0 || channel >= OutputRowCount || row < 1 || row > MixRowCount) return -1;
    // Example: channel 0, row 3 gives OutputRowStart(0) + 266.
    return OutputRowStart(channel) + MixLevelByteBase + row;
}

bool StoreMixLevelInImage(std::uint8_t* image, int channel, int row, std::uint8_t level)
{
    const int offset = MixImageOffset(channel, row);
    if (offset < 0) return false;
    // Only channel and row are checked; image must cover the whole output row of the channel.
    image[offset] = level;
    return true;
}

int MixItemOfRow(int row)
{
    if (row < 1 || row > MixRowCount) return 0;
    // Rows 1 to 8 give 33 and rows 9 to 16 give 34.
    return row <= 8 ? 33 : 34;
}

void LoadMixLevelsFromImage(CKTV_OutData& out, const std::uint8_t* image, int channel)
{
    // Checking row 1 once rejects a bad channel; after that every row's offset is in range.
    if (MixImageOffset(channel, 1) < 0) return;
    for (int row = 1; row <= MixRowCount; ++row) out.SetMixLevel(row, image[MixImageOffset(channel, row)]);
}
