/*
 * Resets every program-wide value in a fixed order. The core's own resets run first, then every
 * step registered through ResetAllStep, in the order of registration.
 */
#include "core/reset_all.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "link/link_state.h"
#include "model/default_image.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/link_groups.h"
#include "model/names.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "model/view_selection.h"
#include "presets/preset_state.h"
#include "protocol/device_frame.h"

namespace {

struct Registered {
    std::mutex lock;
    std::vector<void (*)()> steps;
};

// Built on first use, so a step registered during static start-up never finds it missing.
Registered& Steps()
{
    // A function-local static is built on its first call, and that initialisation is thread-safe.
    static Registered registered;
    return registered;
}

}  // namespace

ResetAllStep::ResetAllStep(void (*reset)())
{
    // A null step is ignored, so it never reaches the list that ResetAll calls.
    if (reset == nullptr) return;
    Registered& r = Steps();
    std::lock_guard<std::mutex> hold(r.lock);
    r.steps.push_back(reset);
}

void ResetAll()
{
    // protocol
    InitFrameHeader();
    // model
    std::memset(LiveParameterImage, 0, sizeof LiveParameterImage);
    std::memset(PresetImages, 0, sizeof PresetImages);
    ResetSharedState();
    ResetModelState();
    ResetLinkGroups();
    ResetSystemRows();
    ResetNames();
    ResetSpeakerPositions();
    ResetViewSelection();
    ResetInputChoice();
    ChannelStateRecord::Reset();
    // link
    ResetLinkState();
    // presets
    ResetPresetState();

    // The list is copied under the lock and run outside it. That way a step may register another
    // step without deadlocking on the non-recursive mutex, and a step added during the run only
    // joins the next ResetAll.
    std::vector<void (*)()> steps;
    {
        Registered& r = Steps();
        std::lock_guard<std::mutex> hold(r.lock);
        steps = r.steps;
    }
    for (void (*step)() : steps) step();
}
