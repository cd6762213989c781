/*
 * Compares the simulated device's memory with the program's own copies and names request frames
 * for test messages. DeviceDifference checks the live image, then each preset image, then (when
 * scope.rows is set) five system rows and the mode table, joining the first difference of each
 * into one "; "-separated text that stays empty when all agree. A skip rule passed to
 * FirstImageDifference leaves out reserved bytes, everything past the name in presets when only
 * names are in scope, and whatever the scope's own skip names. FrameKind gives each frame a text
 * label, and KindCounts tallies those labels in order of first appearance.
 */
#include "support/device_oracle.h"

#include <map>

#include "model/parameter_image.h"
#include "model/system_rows.h"
#include "support/image_fields.h"

namespace {

// Values of a frame's dataClass and target used in naming; a read of system item 3 is what counts
// as a poll.
constexpr int ClassMusicRow = 3, ClassOutputRow = 4, ClassSystemItem = 9;
constexpr int PollItem = 3;

// Reports only the first differing byte, with its index in the row; returns empty when all size
// bytes agree, which add then drops.
std::string RowDifference(int item, const std::uint8_t* program, const std::uint8_t* device, int size)
{
    for (int b = 0; b < size; ++b)
        if (program[b] != device[b])
            return "system item " + std::to_string(item) + " byte " + std::to_string(b) + ": program " +
                   std::to_string(program[b]) + ", device " + std::to_string(device[b]);
    return {};
}

}  // namespace

std::string DeviceDifference(const devsim::SimDevice& device, const OracleScope& scope)
{
    std::string out;
    // Empty messages are ignored and the rest joined with "; ", so the result is empty exactly
    // when every comparison agreed.
    auto add = [&out](const std::string& what) {
        if (what.empty()) return;
        if (!out.empty()) out += "; ";
        out += what;
    };
    auto image = [&](int slot, const std::uint8_t* program) {
        const std::vector<std::uint8_t> held = device.Image(slot);
        // Slot 0, the live image, is compared whole whatever scope.presets says; only slots 1 and
        // up are cut to their names.
        const bool nameOnly = slot != 0 && scope.presets == OracleScope::Presets::Names;
        const std::string d = FirstImageDifference(program, held.data(), ImageSize, [&](int offset) {
            if (offset >= ReservedOffset && offset < InputRowOffset) return true;
            if (nameOnly && offset >= PresetNameSize) return true;
            return scope.skip && scope.skip(slot, offset);
        });
        if (!d.empty()) add((slot == 0 ? std::string("live image: ") : "preset " + std::to_string(slot) + ": ") + d);
    };
    image(0, LiveParameterImage);
    // Preset s starts (s - 1) images into PresetImages; for example preset 3 begins at 2 *
    // ImageSize.
    for (int s = 1; s <= PresetSlotCount; ++s) image(s, PresetImages + (s - 1) * ImageSize);
    if (scope.rows) {
        const struct {
            int item;
            const std::uint8_t* program;
        } rows[] = {{2, SystemRows.inputRow},     {5, SystemRows.levelRow},  {6, SystemRows.speakerRow1},
                    {7, SystemRows.speakerRow2},  {8, SystemRows.optionRow}};
        for (const auto& r : rows) {
            const std::array<std::uint8_t, 8> held = device.Row(r.item);
            add(RowDifference(r.item, r.program, held.data(), SystemRowSize));
        }
        // A table of any other size is reported by its length instead of being compared, so a
        // short table is never read past its end.
        const std::vector<std::uint8_t> table = device.ModeTable();
        if (table.size() == std::size_t(ModeTableSize))
            add(RowDifference(64, SystemRows.modeTable, table.data(), ModeTableSize));
        else add("mode table of " + std::to_string(table.size()) + " bytes on the device");
    }
    return out;
}

bool IsPoll(const devsim::SimFrame& f)
{
    return f.command == devsim::CmdRead && f.dataClass == ClassSystemItem && f.target == PollItem;
}

std::string FrameKind(const devsim::SimFrame& f)
{
    if (IsPoll(f)) return "poll";
    // Reads and writes get a word; any other command is named by its number, e.g. "command 5 ".
    std::string s = f.command == devsim::CmdWrite ? "write " : f.command == devsim::CmdRead ? "read " : "command " + std::to_string(f.command) + " ";
    if (f.slot != 0) s += "slot " + std::to_string(f.slot) + " ";
    // System items end at the item number; other classes also get " item n", e.g. "write output
    // ch3 item 31".
    if (f.dataClass == ClassSystemItem) return s + "system item " + std::to_string(f.target);
    if (f.dataClass == ClassOutputRow) s += "output ch" + std::to_string(f.target);
    else if (f.dataClass == ClassMusicRow) s += "input " + std::to_string(f.target);
    else s += "class " + std::to_string(f.dataClass) + " target " + std::to_string(f.target);
    return s + " item " + std::to_string(f.item);
}

std::string KindCounts(const std::vector<devsim::SimFrame>& frames)
{
    std::vector<std::string> order;
    // The map holds the count for each kind while order remembers first appearance, since the map
    // itself sorts by text; counts[k]++ == 0 is true only the first time a kind is seen.
    std::map<std::string, int> counts;
    for (const devsim::SimFrame& f : frames) {
        const std::string k = FrameKind(f);
        if (counts[k]++ == 0) order.push_back(k);
    }
    std::string out;
    for (const std::string& k : order) out += (out.empty() ? "" : ", ") + k + " x" + std::to_string(counts[k]);
    // An empty frame list gives "nothing".
    return out.empty() ? "nothing" : out;
}
