/*
 * Appends the system item 98 write for slot 0 directly through the link.
 */
#include "presets/slot_echo.h"

#include "presets/preset_link_port.h"

namespace {
constexpr int SlotEchoItem = 98;
}

void QueueSystemItem98(PresetLinkPort& link) { link.AppendSystemWrite(SlotEchoItem, 0); }
