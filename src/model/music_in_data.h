#pragma once
// One of the four music inputs: 31 bands and a crossover pair, on switch, polarity, gain, delay,
// equaliser mode, input level, three input settings and its name, mirrored to its 288-byte input
// row. The change scan sends its basic item, its level item and its bands; the crossover and the
// name travel only with a whole-row send.
//
// Threads: as for the output record, setters on the UI thread store the value and then the mark;
// the scan claims marks and stores items on the worker. Scanned values and marks are atomics.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "model/channel_record.h"
#include "model/dirty_mark.h"
#include "model/ktv_eq.h"
#include "model/parameter_image.h"
#include "protocol/send_data.h"

class ModelArchive;

constexpr int MusicFilterCount = 33;  // 31 bands, high-pass, low-pass

class CMusic_InData : public ChannelRecord {
public:
    CMusic_InData();
    ~CMusic_InData() override = default;
    CMusic_InData(const CMusic_InData&) = delete;
    CMusic_InData& operator=(const CMusic_InData&) = delete;

    // Marking setters (the mark copies SyncedFlag); none compares, none copies to other inputs.
    void SetOn(int on);
    void SetGain(int gain);
    void SetEqMode(int mode);
    void SetLevelDbu(int level);
    void SetName(const std::string& name);
    void SetBasicDirty(int value) { basicDirty_.store(value); }
    void ResetDirty(int value);

    int GetOn() const { return on_.load(); }
    int GetGain() const { return gainOff_.load() ? 0 : gain_.load(); }
    int GetEqMode() const { return eqMode_.load(); }
    int GetLevelDbu() const { return level_.load(); }
    int GetPolarity() const { return polarity_.load(); }
    int GetDelay() const { return delay_.load(); }
    int GetSettingA() const { return settingA_.load(); }
    int GetSettingB() const { return settingB_.load(); }
    int GetSettingC() const { return settingC_.load(); }

    // The 31 bands only; the crossover filters keep their state.
    void BypassAllBands(int on);
    int UpdateAllBypassed();

    int IsBasicDirty() const { return basicDirty_.load(); }
    int IsNameDirty() const { return nameDirty_.load(); }
    int IsLevelDirty() const { return levelDirty_.load(); }
    int IsSettingsDirty() const { return settingsDirty_.load(); }
    bool ClaimBasic() { return ClaimMark(basicDirty_); }
    bool ClaimLevel() { return ClaimMark(levelDirty_); }

    // Items of the record's own input row in LiveParameterImage; with `frame` the write frame.
    SendItemPtr StoreBasicItem(bool frame);
    SendItemPtr StoreCrossoverItem(bool frame);
    SendItemPtr StoreLevelItem(bool frame);
    SendItemPtr StoreItem34(bool frame);
    // Band j into item j, framed to `item`; null for a band outside 0..30.
    SendItemPtr StoreBandItem(int band, int item);
    void StoreToImage();
    // Reads the record from a 288-byte input row; the name and the gain-off flag are not read;
    // marks nothing.
    void LoadFromRow(const std::uint8_t* row);

    void Serialize(ModelArchive& archive);

    // Texts of the printed parameter listing.
    std::string FormatGain() const;
    std::string FormatOn() const;
    std::string FormatLevelDbu() const;

private:
    std::uint8_t* Row() const;
    SendItemPtr Frame(int item) const;
    void WriteCrossover(std::uint8_t* row);

    std::atomic<int> on_{1};
    std::atomic<int> polarity_{0};
    std::atomic<int> gain_{600};
    std::atomic<int> eqMode_{1};
    std::atomic<int> gainOff_{0};
    std::atomic<int> delay_{0};
    std::atomic<int> level_{40};
    std::atomic<int> settingA_{500};
    std::atomic<int> settingB_{0};
    std::atomic<int> settingC_{0};
    std::atomic<int> basicDirty_{0};
    std::atomic<int> nameDirty_{0};
    std::atomic<int> levelDirty_{0};
    std::atomic<int> settingsDirty_{0};
};
