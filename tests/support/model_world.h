#pragma once
// Test helpers of the parameter model: a start-up state for every test, frame field access and a
// SHA-256 of byte blocks.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/reset_all.h"
#include "link/link_state.h"
#include "model/default_image.h"
#include "model/input_choice.h"
#include "model/ktv_data.h"
#include "model/names.h"
#include "model/parameter_image.h"
#include "model/shared_state.h"
#include "model/speaker_positions.h"
#include "model/system_rows.h"
#include "model/view_selection.h"
#include "protocol/send_data.h"
#include "protocol/view_port.h"
#include "support/recording_view_port.h"

// Every shared area back to what the program has right after start-up: everything as loaded,
// then the start-up steps.
inline void ResetModelWorld()
{
    ResetAll();
    BuildDefaultImage();
    ResetAllLinkFlags();
}

// The start of every scan test: a fresh world and a model loaded from its live image, the device in
// step and the live data already carrying the name "Custom", so the preset-name steps stay quiet.
inline std::unique_ptr<CKTV_Data> StartQuietModel()
{
    ResetModelWorld();
    auto model = std::make_unique<CKTV_Data>();
    model->LoadFromImage(LiveParameterImage, 0);
    StringToField(LiveParameterImage, PresetNameSize, CustomPresetName);
    ShownPresetName.Set(CustomPresetName);
    ImageChangedFlag = 0;
    SyncedFlag = 1;
    return model;
}

// Fields of a built frame. The view holds the item, so a frame returned straight into it stays
// alive as long as the view.
struct FrameView {
    SendItemPtr item;
    const std::uint8_t* bytes = nullptr;
    int length = 0;
    explicit FrameView(SendItemPtr frame)
        : item(std::move(frame)), bytes(item ? item->GetFrame() : nullptr), length(item ? item->GetLength() : 0)
    {
    }
    int Command() const { return bytes[4]; }
    int Slot() const { return bytes[6]; }
    int Class() const { return bytes[7]; }
    int Target() const { return bytes[8]; }
    int Item() const { return bytes[9]; }
    int LinkFlag() const { return bytes[10]; }
    int PayloadLength() const { return bytes[12] | (bytes[13] << 8); }
    const std::uint8_t* Payload() const { return bytes + 14; }
    std::int16_t PayloadI16(int at) const { return ReadI16(bytes + 14 + at); }
    bool IsIdlePoll() const { return length == 24 && Command() == 0xA2 && Class() == 9 && Target() == 3; }
};

// SHA-256 of a byte block, as lower-case hex.
inline std::string Sha256Hex(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::uint32_t k[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    std::uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                          0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::vector<std::uint8_t> msg(data, data + size);
    msg.push_back(0x80);
    while (msg.size() % 64 != 56) msg.push_back(0);
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    for (int i = 7; i >= 0; --i) msg.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    auto rotr = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
    for (std::size_t off = 0; off < msg.size(); off += 64) {
        std::uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = (std::uint32_t{msg[off + 4 * i]} << 24) | (std::uint32_t{msg[off + 4 * i + 1]} << 16) |
                   (std::uint32_t{msg[off + 4 * i + 2]} << 8) | msg[off + 4 * i + 3];
        for (int i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
        for (int i = 0; i < 64; ++i) {
            const std::uint32_t t1 = hh + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
            const std::uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            hh = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
        }
        h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += hh;
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::uint32_t v : h)
        for (int i = 7; i >= 0; --i) out += hex[(v >> (4 * i)) & 0xF];
    return out;
}
