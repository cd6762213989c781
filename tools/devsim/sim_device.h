#pragma once
// The simulated device's protocol core: it takes the bytes the program sends, finds the frames,
// acts on them against its own parameter image, six presets and system items, and builds the
// replies byte for byte as the device would. The front ends (fake HID, loopback TCP) only move
// bytes. Every member is thread-safe, so a test can look and steer while a link runs.
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "devsim/sim_defaults.h"
#include "devsim/sim_faults.h"
#include "devsim/sim_firmware.h"
#include "devsim/sim_frame.h"

namespace devsim {

constexpr int SimImageSize = FactoryImageSize;
constexpr int SimSlots = FactorySlots;  // 0 the live data, 1..6 the machine presets

// One reply ready to go out, with what the front end must do with it.
struct SimReply {
    std::vector<std::uint8_t> bytes;
    int delayMs = 0;
    bool closeAfter = false;               // the link breaks once these bytes are out
    std::vector<std::size_t> splitAt;      // TCP: start a new segment at these offsets
    int hidLeadBytes = 0;                  // HID: zero bytes ahead of the reply
    bool endless = false;                  // after these bytes (none), bytes that never form a frame
                                           // keep coming until the link is opened afresh
};

// The endless stream of an answer gone wrong: a chunk every GarbagePaceMs link milliseconds, of
// bytes that never start a frame (no 0x78 among them).
constexpr int GarbagePaceMs = 5;
void FillGarbage(std::uint8_t* out, std::size_t n);

struct SimCounters {
    int frames = 0;        // well-formed requests received
    int badFrames = 0;     // frames with a wrong checksum or end byte
    int itemWrites = 0;
    int blockWrites = 0;
    int systemWrites = 0;
    int blockReads = 0;
    int systemReads = 0;   // the idle poll and the handshake included
    int polls = 0;
    int handshakes = 0;
    int firmwarePackets = 0;
    int acks = 0;
    int dataReplies = 0;
    int refused = 0;
    int dropped = 0;
    int corrupted = 0;
    int emptied = 0;
    int stalled = 0;
    int cuts = 0;
    int garbled = 0;
};

class SimDevice {
public:
    SimDevice();

    // --- link side (front ends) ---
    // Bytes received from the program; answers the replies to send, in order.
    std::vector<SimReply> Receive(const std::uint8_t* data, std::size_t n);
    // A new connection (or the device was plugged in again): half-received frames are forgotten.
    // An open preset-select bracket is the device's and stays open, so that a transfer resumed
    // on the new connection can end it.
    void LinkReset();

    // --- state ---
    // The factory setting (sim_defaults.h) made from the seed: the live image and six presets,
    // the system rows, version "VURI-BV1.00", handshake answer 0, no preset recalled.
    void LoadDefaults(std::uint64_t seed = FactorySeed);
    std::vector<std::uint8_t> Image(int slot) const;             // 0 live, 1..6 presets
    void SetImage(int slot, const std::vector<std::uint8_t>& image);
    std::array<std::uint8_t, 8> Row(int item) const;              // system items 2,5,6,7,8,97,98
    void SetRow(int item, const std::array<std::uint8_t, 8>& row);
    int CurrentPreset() const;
    void SetCurrentPreset(int p);
    std::vector<std::uint8_t> ModeTable() const;
    void SetVersion(const std::vector<std::uint8_t>& text);       // the answer to item 4
    void SetHandshakeReply(const std::vector<std::uint8_t>& payload);
    void SetPollLength(int n);                                    // payload length of the poll reply
    std::vector<std::uint8_t> PollReply() const;

    // --- what the device saw ---
    SimCounters Counters() const;
    std::vector<SimFrame> Log() const;  // every well-formed request, in order
    std::vector<SimFrame> LogFrom(std::size_t first) const;  // the requests from index first on
    void ClearLog();
    // Every request ever received has a number, 0 for the first, kept across ClearLog: LogEnd is
    // the number the next one gets, LogSince the ones still logged from number `from` on.
    std::uint64_t LogEnd() const;
    std::vector<SimFrame> LogSince(std::uint64_t from) const;
    std::vector<std::string> Violations() const;  // requests no correct program sends
    FirmwareReport Firmware() const;
    void ResetFirmware();
    // Waits until pred(log) holds (checked under the lock on every new frame) or the time is up.
    bool WaitForLog(const std::function<bool(const std::vector<SimFrame>&)>& pred,
                    std::chrono::milliseconds timeout) const;
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds timeout) const;

    // --- faults ---
    void RefuseNext(int n, FrameMatch m = {});
    void DropNext(int n, FrameMatch m = {});
    void CorruptNext(int n, FrameMatch m = {});
    void EmptyNext(int n, FrameMatch m = {});
    void CutNext(int n, int afterBytes, FrameMatch m = {});
    // The next n matching requests, after skip of them went through, get an endless stream of
    // bytes that never form a frame instead of an answer.
    void GarbleNext(int n, FrameMatch m = {}, int skip = 0);
    void SetStall(bool on);
    // The device stalls (SetStall) at the first matching request after skip of them went through:
    // that request and every later one are received and logged, never acted on nor answered.
    void StallAt(FrameMatch m, int skip = 0);
    // Runs on the thread that delivered a request the stall leaves unanswered, after the device's
    // lock is let go, once for each such request: a test that keeps link time can stop it there,
    // so that no time-out gives the request up before the test has looked. Cleared by ClearFaults.
    void SetStallNotice(std::function<void()> fn);
    void SetDelay(int ms);
    void SetSplit(std::vector<std::size_t> offsets);
    void SetHidLeadBytes(int n);
    void SetMangle(std::function<void(const SimFrame&, SimFrame&)> fn);
    void ClearFaults();
    FaultSwitches Faults() const;

private:
    bool Handle(const SimFrame& req, SimFrame& reply, bool apply);
    bool HandleWrite(const SimFrame& req, SimFrame& reply, bool apply);
    bool HandleRead(const SimFrame& req, SimFrame& reply, bool apply);
    void HandleSystemWrite(const SimFrame& req);
    void HandleSystemRead(const SimFrame& req, SimFrame& reply);
    std::uint8_t* RowPtr(int slot, int dataClass, int channel, int& size);
    void Violation(const SimFrame& req, const std::string& what);
    std::vector<std::uint8_t> PollReplyLocked() const;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    FrameScanner m_scanner;
    std::vector<std::uint8_t> m_images;  // SimSlots * SimImageSize
    std::array<std::array<std::uint8_t, 8>, 256> m_rows{};
    std::vector<std::uint8_t> m_modeTable;
    int m_currentPreset = 0;
    std::vector<std::uint8_t> m_version;
    std::vector<std::uint8_t> m_handshake;
    int m_pollLength = 30;
    int m_selectOpen = -1;  // slot opened by a preset-select "begin", -1 when none
    int m_link = 0;         // counts connections, so that a bracket left by a broken one is told apart
    int m_selectLink = 0;   // the connection that opened m_selectOpen
    FaultSwitches m_faults;
    std::function<void()> m_stallNotice;
    SimCounters m_counters;
    std::vector<SimFrame> m_log;
    std::uint64_t m_logBase = 0;  // the number of m_log's first frame
    std::vector<std::string> m_violations;
    FirmwareReceiver m_firmware;
};

}  // namespace devsim
