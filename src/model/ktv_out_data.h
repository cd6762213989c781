#pragma once
// One of the twelve output channels: its 31 bands and crossover pair, switches, gain, delay,
// equaliser mode, speaker position, limiter, the sixteen input-mix levels and its name. Converts
// itself to and from its 296-byte output row and builds the single-item frames the change scan
// returns.
//
// Threads: setters run on the UI thread; the change scan claims the dirty marks and stores the
// items on the worker. Every value the scan packs and every mark is an atomic, and setters store
// the value before the mark, so a claimed mark always sees the value it stands for.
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

constexpr int OutputFilterCount = 33;  // 31 bands, high-pass, low-pass
constexpr int MixLevelCount = 16;

struct LimiterValues {
    std::int16_t threshold = 0;
    std::int16_t attack = 0;
    std::int16_t release = 0;
};

class CKTV_OutData : public ChannelRecord {
public:
    // Builds the record with its initial values and the output band set (high-pass drag style
    // 9 until the speaker type sets it).
    CKTV_OutData();
    ~CKTV_OutData() override = default;
    CKTV_OutData(const CKTV_OutData&) = delete;
    CKTV_OutData& operator=(const CKTV_OutData&) = delete;

    // Identity, given by the output route.
    void SetChannelIndex(int channel);

    // Marking setters (the mark copies SyncedFlag).
    void SetOutputOn(std::uint8_t on);
    void SetPolarity(std::uint8_t polarity);
    void SetGain(std::int16_t gain);
    void SetDelay(std::int16_t delay);
    void SetEqMode(std::uint8_t mode);
    void SetLimiterThreshold(std::int16_t value);
    void SetLimiterAttack(std::int16_t value);
    void SetLimiterRelease(std::int16_t value);
    // Level n (1..16); other n change nothing.
    void SetMixLevel(int n, std::uint8_t level);
    void SetMixLevel1(std::uint8_t v) { SetMixLevel(1, v); }
    void SetMixLevel2(std::uint8_t v) { SetMixLevel(2, v); }
    void SetMixLevel3(std::uint8_t v) { SetMixLevel(3, v); }
    void SetMixLevel4(std::uint8_t v) { SetMixLevel(4, v); }
    void SetMixLevel5(std::uint8_t v) { SetMixLevel(5, v); }
    void SetMixLevel6(std::uint8_t v) { SetMixLevel(6, v); }
    void SetMixLevel7(std::uint8_t v) { SetMixLevel(7, v); }
    void SetMixLevel8(std::uint8_t v) { SetMixLevel(8, v); }
    void SetMixLevel9(std::uint8_t v) { SetMixLevel(9, v); }
    void SetMixLevel10(std::uint8_t v) { SetMixLevel(10, v); }
    void SetMixLevel11(std::uint8_t v) { SetMixLevel(11, v); }
    void SetMixLevel12(std::uint8_t v) { SetMixLevel(12, v); }
    void SetMixLevel13(std::uint8_t v) { SetMixLevel(13, v); }
    void SetMixLevel14(std::uint8_t v) { SetMixLevel(14, v); }
    void SetMixLevel15(std::uint8_t v) { SetMixLevel(15, v); }
    void SetMixLevel16(std::uint8_t v) { SetMixLevel(16, v); }
    void SetName(const std::string& name);
    void SetInLeftOff(int flag);
    void SetInRightOff(int flag);

    // Without a mark.
    void SetSpeakerType(int position);
    void ApplySpeakerType(int position);
    void SetBasicDirty(int value) { basicDirty_.store(value); }
    void SetLimiterDirty(int value) { limiterDirty_.store(value); }
    void ResetDirty(int value);
    void BypassAllBands(int on);
    int UpdateAllBypassed();
    void CopyEqFrom(CKTV_OutData& other);
    void LoadCrossover(const CrossoverRecord& record);
    void GetCrossover(CrossoverRecord& out) const;
    void GetLimiter(LimiterValues& out) const;

    // Accepted and forgotten: the device has no compressor on the output channels.
    void SetCompressorThreshold(int) {}
    void SetCompressorAttack(int) {}
    void SetCompressorRelease(int) {}
    void SetCompressorRatio(int) {}
    int GetCompressorThreshold() const { return 0; }
    int GetCompressorAttack() const { return 0; }
    int GetCompressorRelease() const { return 0; }

    // Getters.
    int GetGain() const { return gainOff_.load() ? 0 : gain_.load(); }
    int GetDelay() const { return delay_.load(); }
    int GetOutputOn() const { return on_.load(); }
    int GetPolarity() const { return polarity_.load(); }
    int GetEqMode() const { return eqMode_.load(); }
    int GetSpeakerPosition() const { return speakerPosition_.load(); }
    int GetGainOffFlag() const { return gainOff_.load(); }
    int GetLimiterThreshold() const { return limiterThreshold_.load(); }
    int GetLimiterAttack() const { return limiterAttack_.load(); }
    int GetLimiterRelease() const { return limiterRelease_.load(); }
    // Level n (1..16); 0 for other n.
    int GetMixLevel(int n) const;
    int GetMixLevel1() const { return GetMixLevel(1); }
    int GetMixLevel2() const { return GetMixLevel(2); }
    int GetMixLevel3() const { return GetMixLevel(3); }
    int GetMixLevel4() const { return GetMixLevel(4); }
    int GetMixLevel5() const { return GetMixLevel(5); }
    int GetMixLevel6() const { return GetMixLevel(6); }
    int GetMixLevel7() const { return GetMixLevel(7); }
    int GetMixLevel8() const { return GetMixLevel(8); }
    int GetMixLevel9() const { return GetMixLevel(9); }
    int GetMixLevel10() const { return GetMixLevel(10); }
    int GetMixLevel11() const { return GetMixLevel(11); }
    int GetMixLevel12() const { return GetMixLevel(12); }
    int GetMixLevel13() const { return GetMixLevel(13); }
    int GetMixLevel14() const { return GetMixLevel(14); }
    int GetMixLevel15() const { return GetMixLevel(15); }
    int GetMixLevel16() const { return GetMixLevel(16); }
    int GetInLeft() const { return inLeft_; }
    int GetInRight() const { return inRight_; }
    int GetInLeftOff() const { return inLeftOff_; }
    int GetInRightOff() const { return inRightOff_; }
    int GetHighPassIndex() const { return eq_.GetCount() - 2; }
    int GetLowPassIndex() const { return eq_.GetCount() - 1; }

    // Dirty marks, for the scan and for tests.
    int IsNameDirty() const { return nameDirty_.load(); }
    int IsInputGroupDirty() const { return inputGroupDirty_.load(); }
    int IsBasicDirty() const { return basicDirty_.load(); }
    int IsLimiterDirty() const { return limiterDirty_.load(); }
    int IsMixLowDirty() const { return mixLowDirty_.load(); }
    int IsMixHighDirty() const { return mixHighDirty_.load(); }
    bool ClaimName() { return ClaimMark(nameDirty_); }
    bool ClaimBasic() { return ClaimMark(basicDirty_); }
    bool ClaimLimiter() { return ClaimMark(limiterDirty_); }
    bool ClaimMixLow() { return ClaimMark(mixLowDirty_); }
    bool ClaimMixHigh() { return ClaimMark(mixHighDirty_); }
    // Claims both crossover filters (each steps once when claimed); true when either was dirty.
    bool ClaimCrossover();

    // Image items of the record's own row in LiveParameterImage; with `frame` the item's write
    // frame is returned, otherwise null.
    SendItemPtr StoreBasicItem(bool frame);
    SendItemPtr StoreCrossoverItem(bool frame);
    SendItemPtr StoreMixItemLow(bool frame);
    SendItemPtr StoreMixItemHigh(bool frame);
    SendItemPtr StoreLimiterItem(bool frame);
    // Band j into item j, framed to `item`; null for a band outside 0..30.
    SendItemPtr StoreBandItem(int band, int item);
    SendItemPtr SendNameItem();
    SendItemPtr SendCrossoverFinal();
    void StoreToImage();
    // Reads the record from a 296-byte output row; marks nothing.
    void LoadFromRow(const std::uint8_t* row);

    // Graph: the output graph draws the exact points only.
    void UpdateCurve() override;
    int GetGraphWidth() const { return curve_.Width(); }
    int GetGraphHeight() const { return curve_.Height(); }

    void Serialize(ModelArchive& archive);

    // Texts of the printed parameter listing.
    std::string FormatGain() const;
    std::string FormatPolarity() const;
    std::string FormatOutputOn() const;
    std::string FormatDelay() const;
    std::string FormatLimiterThreshold() const;
    std::string FormatLimiterAttack() const;
    std::string FormatLimiterRelease() const;
    std::string FormatInLeft() const;
    std::string FormatInRight() const;
    std::string FormatInThird() const;
    std::string FormatSpare1() const { return {}; }
    std::string FormatSpare2() const { return {}; }

private:
    std::uint8_t* Row() const;
    void WriteBasic(std::uint8_t* row) const;
    void WriteCrossover(std::uint8_t* row) const;
    void WriteMix(std::uint8_t* row, int first) const;
    void WriteLimiter(std::uint8_t* row) const;
    void CopyLimiterToLinked();
    SendItemPtr Frame(int item) const;

    std::atomic<std::uint8_t> polarity_{0};
    std::atomic<std::uint8_t> on_{1};
    std::atomic<std::int16_t> gain_{600};
    std::atomic<int> gainOff_{0};
    std::atomic<std::int16_t> delay_{0};
    std::atomic<std::uint8_t> eqMode_{0};
    std::atomic<std::uint8_t> speakerPosition_{0};
    std::atomic<std::int16_t> limiterThreshold_{420};
    std::atomic<std::int16_t> limiterAttack_{20};
    std::atomic<std::int16_t> limiterRelease_{20};
    int inLeft_ = 50;
    int inRight_ = 50;
    std::array<std::atomic<std::uint8_t>, MixLevelCount> mix_;
    int inLeftOff_ = 1;
    int inRightOff_ = 1;
    std::atomic<int> nameDirty_{0};
    std::atomic<int> inputGroupDirty_{0};
    std::atomic<int> basicDirty_{0};
    std::atomic<int> limiterDirty_{0};
    std::atomic<int> mixHighDirty_{0};
    std::atomic<int> mixLowDirty_{0};
};
