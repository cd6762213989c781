/*
 * Models the device's memory and protocol: preset images, 8-byte system rows indexed by item, a
 * mode table, and the version and handshake replies. Receive lets m_scanner split incoming bytes
 * into frames, then logs and checks each one, applies the armed fault switches and dispatches to
 * HandleWrite or HandleRead. It returns encoded replies for the transport to send. Every public
 * method takes m_mutex; Handle, its helpers and PollReplyLocked expect it already held, and
 * Receive notifies m_changed so WaitForLog callers recheck the log.
 */
#include "devsim/sim_device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "devsim/sim_defaults.h"
#include "link/link_clock.h"

namespace devsim {

namespace {

constexpr int ClassMic = 1, ClassEffect = 2, ClassMusic = 3, ClassOutput = 4, ClassSystem = 9;
constexpr int ItemPresetName = 0, ItemInputRow = 2, ItemPoll = 3, ItemVersion = 4, ItemLevelRow = 5,
              ItemSpeaker1 = 6, ItemSpeaker2 = 7, ItemOptionRow = 8, ItemCurrentPreset = 52,
              ItemModeTable = 64, ItemPresetSelect = 97, ItemSlotEcho = 98, ItemHandshake = 204;
constexpr int ModeTableSize = 98;
// Item byte of a block read that returns a preset slot's row as stored, instead of loading it into
// the live slot as item 0 does.
constexpr std::uint8_t ReadIntoOwnSlot = 0x77;

// Items kept as plain 8-byte rows in m_rows; system writes and reads of them only copy bytes.
bool IsRowItem(int item)
{
    switch (item) {
    case ItemInputRow: case ItemLevelRow: case ItemSpeaker1: case ItemSpeaker2: case ItemOptionRow:
    case ItemPresetSelect: case ItemSlotEcho:
        return true;
    default:
        return false;
    }
}

// A reply echoes the request's header bytes 5 to 11.
SimFrame ReplyTo(const SimFrame& req, std::uint8_t command)
{
    // Copying the whole request keeps slot, class, target and item unchanged in the reply.
    SimFrame r = req;
    r.command = command;
    r.payload.clear();
    return r;
}

}  // namespace

// Alternating pattern; for example n = 3 gives 5A A5 5A.
void FillGarbage(std::uint8_t* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) out[i] = (i & 1) ? 0xA5 : 0x5A;
}

SimDevice::SimDevice() : m_images(SimSlots * SimImageSize, 0), m_modeTable(ModeTableSize, 0)
{
    LoadDefaults();
}

void SimDevice::LoadDefaults(std::uint64_t seed)
{
    std::lock_guard lock(m_mutex);
    DeviceDefaults d = BuildDeviceDefaults(seed);
    std::copy(d.images.begin(), d.images.end(), m_images.begin());
    // All rows are zeroed first, so items the defaults do not set, such as the preset-select and
    // slot-echo rows, start at zero after each reload.
    for (auto& r : m_rows) r.fill(0);
    m_rows[ItemInputRow] = d.inputRow;
    m_rows[ItemLevelRow] = d.levelRow;
    m_rows[ItemSpeaker1] = d.speakerRow1;
    m_rows[ItemSpeaker2] = d.speakerRow2;
    m_rows[ItemOptionRow] = d.optionRow;
    std::fill(m_modeTable.begin(), m_modeTable.end(), 0);
    m_currentPreset = 0;
    m_version.assign(d.version.begin(), d.version.end());
    m_handshake = {0};
    m_pollLength = 30;
    m_selectOpen = -1;
}

// Sets size to the row's length and returns a pointer into that slot's image, or null for an
// unknown class or an out-of-range slot or channel. For example output channel 2 of slot 0 starts
// at 1448 + 2 * 296 = 2040 and is 296 bytes long.
std::uint8_t* SimDevice::RowPtr(int slot, int dataClass, int channel, int& size)
{
    if (slot < 0 || slot >= SimSlots) return nullptr;
    int offset = 0;
    switch (dataClass) {
    case ClassMic:
        if (channel != 0) return nullptr;
        offset = 184, size = 112;
        break;
    case ClassEffect:
        if (channel != 0) return nullptr;
        offset = 32, size = 96;
        break;
    case ClassMusic:
        if (channel < 0 || channel > 3) return nullptr;
        offset = 296 + channel * 288, size = 288;
        break;
    case ClassOutput:
        if (channel < 0 || channel > 11) return nullptr;
        offset = 1448 + channel * 296, size = 296;
        break;
    default:
        return nullptr;
    }
    return m_images.data() + slot * SimImageSize + offset;
}

// Only records the breach with the request's header in front; handling carries on and the reply is
// unaffected.
void SimDevice::Violation(const SimFrame& req, const std::string& what)
{
    char head[64];
    std::snprintf(head, sizeof head, "cmd %02X slot %d class %d byte8 %d item %d: ", req.command, req.slot,
                  req.dataClass, req.target, req.item);
    m_violations.push_back(head + what);
}

std::vector<SimReply> SimDevice::Receive(const std::uint8_t* data, std::size_t n)
{
    std::vector<SimReply> out;
    std::unique_lock lock(m_mutex);
    int stalled = 0;
    FrameScanner::Result found;
    m_scanner.Feed(data, n, found);
    m_counters.badFrames += found.badFrames;
    if (found.burstBytes) m_firmware.OnBurstBytes(found.burstBytes);

    for (const SimFrame& req : found.frames) {
        ++m_counters.frames;
        // Every complete frame is counted and logged before any fault applies, so stalled, dropped
        // and cut requests still show in the log.
        m_log.push_back(req);
        if (req.address != 1) Violation(req, "device address not 1");
        if (req.reserved != 0) Violation(req, "reserved byte not 0");

        // Once stallAt matches, stall stays on for every later frame until SetStall(false) or
        // ClearFaults; stalled frames are never handled.
        if (m_faults.stallAt.Take(req)) m_faults.stall = true;
        if (m_faults.stall) {
            ++m_counters.stalled;
            ++stalled;
            continue;
        }
        // A garbled request is not handled, so a write changes nothing; the reply carries only the
        // endless flag and the delay, no encoded frame.
        if (m_faults.garbage.Take(req)) {
            ++m_counters.garbled;
            SimReply r;
            r.endless = true;
            r.delayMs = m_faults.delayMs;
            out.push_back(std::move(r));
            continue;
        }
        // A cut frame is exempt from refuse, drop, empty and corrupt, and is handled with apply
        // false so the device state stays as it was.
        const bool cut = m_faults.cut.Take(req);
        SimFrame reply;
        if (!cut && m_faults.refuse.Take(req)) {
            ++m_counters.refused;
            reply = ReplyTo(req, ReplyRefused);
        } else {
            // A request cut off in the middle never reaches the device's logic.
            if (!Handle(req, reply, !cut)) continue;
            // The drop comes after handling, so the write or preset load has taken effect but the
            // client hears nothing.
            if (!cut && m_faults.drop.Take(req)) {
                ++m_counters.dropped;
                continue;
            }
            if (reply.command == ReplyData && !cut && m_faults.empty.Take(req)) {
                ++m_counters.emptied;
                reply.payload.clear();
            }
        }
        // The mangle hook sees the reply before it is counted and encoded, so the ack and data
        // counters follow any command it changes.
        if (m_faults.mangle) m_faults.mangle(req, reply);
        if (reply.command == ReplyAck) ++m_counters.acks;
        if (reply.command == ReplyData) ++m_counters.dataReplies;

        SimReply r;
        r.bytes = EncodeFrame(reply);
        if (!cut && m_faults.corrupt.Take(req)) {
            ++m_counters.corrupted;
            // XOR with 0xFF flips every bit of the byte second from the end of the encoded frame.
            r.bytes[r.bytes.size() - 2] ^= 0xFF;
        }
        if (cut) {
            ++m_counters.cuts;
            // A negative cutAfterBytes counts as 0; for example 5 on a 20-byte frame sends 5 bytes
            // and then asks the transport to close.
            r.bytes.resize(std::min<std::size_t>(r.bytes.size(), std::max(0, m_faults.cutAfterBytes)));
            r.closeAfter = true;
        }
        r.delayMs = m_faults.delayMs;
        r.splitAt = m_faults.splitAt;
        r.hidLeadBytes = m_faults.hidLeadBytes;
        out.push_back(std::move(r));
        if (cut) break;  // the link is gone: whatever followed in this piece is lost too
    }
    if (!found.frames.empty()) m_changed.notify_all();
    // Copied under the lock and called after unlocking, once per stalled frame, so the callback
    // runs without m_mutex held.
    const std::function<void()> notice = stalled > 0 ? m_stallNotice : nullptr;
    lock.unlock();
    for (int i = 0; notice && i < stalled; ++i) notice();
    return out;
}

// Bumping m_link marks any open preset-select bracket as belonging to an earlier connection, which
// HandleSystemWrite then does not report.
void SimDevice::LinkReset()
{
    std::lock_guard lock(m_mutex);
    m_scanner.Reset();
    ++m_link;
}

// Returns false only for an unknown command, which Receive leaves unanswered; apply false builds
// the reply without changing state.
bool SimDevice::Handle(const SimFrame& req, SimFrame& reply, bool apply)
{
    switch (req.command) {
    case CmdWrite:
        return HandleWrite(req, reply, apply);
    case CmdRead:
        return HandleRead(req, reply, apply);
    default:
        Violation(req, "unknown command");
        return false;  // the device does not answer what it does not understand
    }
}

// Always acks, even when the write breaks a rule. A row-sized payload with item 0 replaces the
// row; an 8-byte payload replaces one item. An output row is 296 bytes, so items 0..36 fit (36 * 8
// + 8 = 296) and item 37 is a violation.
bool SimDevice::HandleWrite(const SimFrame& req, SimFrame& reply, bool apply)
{
    reply = ReplyTo(req, ReplyAck);
    // For the system class the target byte names the item or firmware code, not a channel.
    if (req.dataClass == ClassSystem) {
        if (IsFirmwareCode(req.target)) {
            ++m_counters.firmwarePackets;
            if (req.item != 0) Violation(req, "firmware packet with item byte not 0");
            if (apply) m_firmware.OnPacket(req.target, req.payload);
        } else {
            ++m_counters.systemWrites;
            if (apply) HandleSystemWrite(req);
        }
        return true;
    }
    int size = 0;
    std::uint8_t* row = RowPtr(req.slot, req.dataClass, req.target, size);
    if (!row) {
        Violation(req, "write to no row");
        return true;
    }
    const int n = static_cast<int>(req.payload.size());
    if (n == size && req.item == 0) {
        ++m_counters.blockWrites;
        // Writing a whole row of a machine preset needs a preset-select bracket open for that
        // slot; the write is still applied when it is missing.
        if (req.slot != 0 && m_selectOpen != req.slot)
            Violation(req, "block write to a preset slot outside its preset-select brackets");
        if (apply) std::memcpy(row, req.payload.data(), size);
    } else if (n == 8 && req.item * 8 + 8 <= size) {
        ++m_counters.itemWrites;
        if (apply) std::memcpy(row + req.item * 8, req.payload.data(), 8);
    } else {
        Violation(req, "write of " + std::to_string(n) + " bytes fits neither an item nor the row");
    }
    return true;
}

// A payload of the wrong length is reported but still used: at most the expected number of bytes
// are copied, so a short one changes only a prefix.
void SimDevice::HandleSystemWrite(const SimFrame& req)
{
    const auto& p = req.payload;
    auto expect = [&](std::size_t n) {
        if (p.size() != n) Violation(req, "payload " + std::to_string(p.size()) + ", expected " + std::to_string(n));
    };
    const int item = req.target;
    if (item == ItemPresetName) {
        expect(16);
        if (req.slot >= SimSlots) {
            Violation(req, "preset name for no slot");
            return;
        }
        std::uint8_t* name = m_images.data() + req.slot * SimImageSize;
        std::memcpy(name, p.data(), std::min<std::size_t>(16, p.size()));
    } else if (item == ItemCurrentPreset) {
        expect(1);
        if (p.empty() || p[0] >= SimSlots) {
            Violation(req, "current preset out of range");
            return;
        }
        m_currentPreset = p[0];
    } else if (item == ItemModeTable) {
        expect(ModeTableSize);
        std::memcpy(m_modeTable.data(), p.data(), std::min<std::size_t>(ModeTableSize, p.size()));
    } else if (IsRowItem(item)) {
        expect(8);
        std::memcpy(m_rows[item].data(), p.data(), std::min<std::size_t>(8, p.size()));
        if (item == ItemPresetSelect && p.size() >= 2) {
            // Byte 0 is 1 to begin and 0 to end a bracket, byte 1 the slot; the row itself is
            // stored whatever the bytes are.
            if (p[0] == 1) {
                // A bracket left open by a connection that broke cannot be ended by the program;
                // only one left open on this connection is a fault.
                if (m_selectOpen >= 0 && m_selectLink == m_link) Violation(req, "preset select begins inside another");
                m_selectOpen = p[1];
                m_selectLink = m_link;
            } else if (p[0] == 0) {
                // The end closes the bracket even when its slot does not match the open one.
                if (m_selectOpen != p[1]) Violation(req, "preset select ends a slot that was not begun");
                m_selectOpen = -1;
            } else {
                Violation(req, "preset select neither begin nor end");
            }
        }
    } else {
        Violation(req, "write of an unknown system item");
    }
}

// Always answers with data; an unknown row gets a one-byte zero payload, and rule breaks are only
// recorded.
bool SimDevice::HandleRead(const SimFrame& req, SimFrame& reply, bool apply)
{
    reply = ReplyTo(req, ReplyData);
    if (req.payload.size() != 8) Violation(req, "read request without its 8 payload bytes");
    if (req.link != 0) Violation(req, "read request with the link flag set");
    if (req.dataClass == ClassSystem) {
        ++m_counters.systemReads;
        HandleSystemRead(req, reply);
        return true;
    }
    int size = 0;
    std::uint8_t* row = RowPtr(req.slot, req.dataClass, req.target, size);
    if (!row) {
        Violation(req, "read of no row");
        reply.payload = {0};
        return true;
    }
    ++m_counters.blockReads;
    // Item 0 on slot s copies s's row into slot 0, makes s current and replies with the live row;
    // with apply false the copy is skipped. Item 0 on slot 0, or 0x77, replies with the addressed
    // row as stored.
    if (req.item == 0 && req.slot != 0) {
        // Loading machine preset s into the live data: the device switches to that preset.
        int liveSize = 0;
        std::uint8_t* live = RowPtr(0, req.dataClass, req.target, liveSize);
        if (apply) {
            std::memcpy(live, row, size);
            m_currentPreset = req.slot;
        }
        row = live;
    } else if (req.item != ReadIntoOwnSlot && req.item != 0) {
        Violation(req, "block read with item byte neither 0 nor 0x77");
    }
    reply.payload.assign(row, row + size);
    return true;
}

void SimDevice::HandleSystemRead(const SimFrame& req, SimFrame& reply)
{
    const int item = req.target;
    auto& p = reply.payload;
    if (item == ItemPresetName) {
        if (req.slot >= SimSlots) {
            Violation(req, "preset name of no slot");
            p = {0};
            return;
        }
        const std::uint8_t* name = m_images.data() + req.slot * SimImageSize;
        p.assign(name, name + 15);
    } else if (item == ItemPoll) {
        ++m_counters.polls;
        p = PollReplyLocked();
    } else if (item == ItemVersion) {
        p = m_version;
    } else if (item == ItemCurrentPreset) {
        p = {static_cast<std::uint8_t>(m_currentPreset)};
    } else if (item == ItemModeTable) {
        p = m_modeTable;
    } else if (item == ItemHandshake) {
        ++m_counters.handshakes;
        p = m_handshake;
    } else if (IsRowItem(item)) {
        p.assign(m_rows[item].begin(), m_rows[item].end());
    } else {
        p = {0};  // an item the device does not know: one zero byte
    }
}

// Caller holds m_mutex. Byte 0 and bytes 2..7 mirror the input row, byte 14 level-row byte 6, the
// rest zero; put skips positions past the end, so a length of 10 loses byte 14.
std::vector<std::uint8_t> SimDevice::PollReplyLocked() const
{
    // Mirrors the device's state, so that the view sees nothing changed on the panel.
    std::vector<std::uint8_t> p(static_cast<std::size_t>(std::max(0, m_pollLength)), 0);
    const auto& in = m_rows[ItemInputRow];
    auto put = [&](std::size_t i, std::uint8_t v) {
        if (i < p.size()) p[i] = v;
    };
    put(0, in[0]);
    for (std::size_t i = 2; i < 8; ++i) put(i, in[i]);
    put(14, m_rows[ItemLevelRow][6]);
    return p;
}

std::vector<std::uint8_t> SimDevice::PollReply() const
{
    std::lock_guard lock(m_mutex);
    return PollReplyLocked();
}

std::vector<std::uint8_t> SimDevice::Image(int slot) const
{
    std::lock_guard lock(m_mutex);
    if (slot < 0 || slot >= SimSlots) return {};
    auto b = m_images.begin() + slot * SimImageSize;
    return {b, b + SimImageSize};
}

void SimDevice::SetImage(int slot, const std::vector<std::uint8_t>& image)
{
    std::lock_guard lock(m_mutex);
    if (slot < 0 || slot >= SimSlots) return;
    // A shorter image overwrites only the start of the slot; a longer one is cut at SimImageSize.
    std::copy_n(image.begin(), std::min<std::size_t>(image.size(), SimImageSize),
                m_images.begin() + slot * SimImageSize);
}

std::array<std::uint8_t, 8> SimDevice::Row(int item) const
{
    std::lock_guard lock(m_mutex);
    // Masked to the low byte, so item 0x105 reads row 5.
    return m_rows[static_cast<std::size_t>(item & 0xFF)];
}

void SimDevice::SetRow(int item, const std::array<std::uint8_t, 8>& row)
{
    std::lock_guard lock(m_mutex);
    m_rows[static_cast<std::size_t>(item & 0xFF)] = row;
}

int SimDevice::CurrentPreset() const
{
    std::lock_guard lock(m_mutex);
    return m_currentPreset;
}

void SimDevice::SetCurrentPreset(int p)
{
    std::lock_guard lock(m_mutex);
    m_currentPreset = p;
}

std::vector<std::uint8_t> SimDevice::ModeTable() const
{
    std::lock_guard lock(m_mutex);
    return m_modeTable;
}

void SimDevice::SetVersion(const std::vector<std::uint8_t>& text)
{
    std::lock_guard lock(m_mutex);
    m_version = text;
}

void SimDevice::SetHandshakeReply(const std::vector<std::uint8_t>& payload)
{
    std::lock_guard lock(m_mutex);
    m_handshake = payload;
}

void SimDevice::SetPollLength(int n)
{
    std::lock_guard lock(m_mutex);
    m_pollLength = n;
}

SimCounters SimDevice::Counters() const
{
    std::lock_guard lock(m_mutex);
    return m_counters;
}

std::vector<SimFrame> SimDevice::Log() const
{
    std::lock_guard lock(m_mutex);
    return m_log;
}

std::vector<SimFrame> SimDevice::LogFrom(std::size_t first) const
{
    std::lock_guard lock(m_mutex);
    if (first >= m_log.size()) return {};
    return {m_log.begin() + static_cast<std::ptrdiff_t>(first), m_log.end()};
}

void SimDevice::ClearLog()
{
    std::lock_guard lock(m_mutex);
    // m_logBase keeps absolute frame numbers, so LogEnd and LogSince stay valid across a clear.
    m_logBase += m_log.size();
    m_log.clear();
}

std::uint64_t SimDevice::LogEnd() const
{
    std::lock_guard lock(m_mutex);
    return m_logBase + m_log.size();
}

std::vector<SimFrame> SimDevice::LogSince(std::uint64_t from) const
{
    std::lock_guard lock(m_mutex);
    // A position before the base clamps to the start: with base 10 and 5 entries, from 12 returns
    // entries 12..14 and from 3 returns all five.
    const std::uint64_t first = std::max(from, m_logBase) - m_logBase;
    if (first >= m_log.size()) return {};
    return {m_log.begin() + static_cast<std::ptrdiff_t>(first), m_log.end()};
}

std::vector<std::string> SimDevice::Violations() const
{
    std::lock_guard lock(m_mutex);
    return m_violations;
}

FirmwareReport SimDevice::Firmware() const
{
    std::lock_guard lock(m_mutex);
    return m_firmware.Report();
}

void SimDevice::ResetFirmware()
{
    std::lock_guard lock(m_mutex);
    m_firmware.Reset();
}

bool SimDevice::WaitForLog(const std::function<bool(const std::vector<SimFrame>&)>& pred,
                           std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // m_changed is notified only by Receive, so the predicate is rechecked as frames arrive.
    return LinkWaitFor(m_changed, lock, timeout.count(), [&] { return pred(m_log); });
}

bool SimDevice::WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const
{
    return WaitForLog([count](const std::vector<SimFrame>& log) { return log.size() >= count; }, timeout);
}

// Each fault setter replaces any earlier switch of its kind with one for the next n frames that m
// matches.
void SimDevice::RefuseNext(int n, FrameMatch m)
{
    std::lock_guard lock(m_mutex);
    m_faults.refuse = {n, m};
}

void SimDevice::DropNext(int n, FrameMatch m)
{
    std::lock_guard lock(m_mutex);
    m_faults.drop = {n, m};
}

void SimDevice::CorruptNext(int n, FrameMatch m)
{
    std::lock_guard lock(m_mutex);
    m_faults.corrupt = {n, m};
}

void SimDevice::EmptyNext(int n, FrameMatch m)
{
    std::lock_guard lock(m_mutex);
    m_faults.empty = {n, m};
}

void SimDevice::CutNext(int n, int afterBytes, FrameMatch m)
{
    std::lock_guard lock(m_mutex);
    m_faults.cut = {n, m};
    m_faults.cutAfterBytes = afterBytes;
}

void SimDevice::GarbleNext(int n, FrameMatch m, int skip)
{
    std::lock_guard lock(m_mutex);
    m_faults.garbage = {n, m, skip};
}

void SimDevice::SetStall(bool on)
{
    std::lock_guard lock(m_mutex);
    m_faults.stall = on;
}

void SimDevice::StallAt(FrameMatch m, int skip)
{
    std::lock_guard lock(m_mutex);
    m_faults.stallAt = {1, m, skip};
}

void SimDevice::SetStallNotice(std::function<void()> fn)
{
    std::lock_guard lock(m_mutex);
    m_stallNotice = std::move(fn);
}

void SimDevice::SetDelay(int ms)
{
    std::lock_guard lock(m_mutex);
    m_faults.delayMs = ms;
}

void SimDevice::SetSplit(std::vector<std::size_t> offsets)
{
    std::lock_guard lock(m_mutex);
    m_faults.splitAt = std::move(offsets);
}

void SimDevice::SetHidLeadBytes(int n)
{
    std::lock_guard lock(m_mutex);
    m_faults.hidLeadBytes = n;
}

void SimDevice::SetMangle(std::function<void(const SimFrame&, SimFrame&)> fn)
{
    std::lock_guard lock(m_mutex);
    m_faults.mangle = std::move(fn);
}

void SimDevice::ClearFaults()
{
    std::lock_guard lock(m_mutex);
    // Resets every fault switch and removes the stall notice; log, counters and device data are
    // kept.
    m_faults = FaultSwitches{};
    m_stallNotice = nullptr;
}

FaultSwitches SimDevice::Faults() const
{
    std::lock_guard lock(m_mutex);
    return m_faults;
}

}  // namespace devsim
