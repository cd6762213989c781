#pragma once
// The microphone input: 9 bands and a crossover pair with its basic, level and settings items,
// mirrored to the 112-byte mic row. The system loads, stores and draws it; nothing edits it and
// the change scan never looks at it, so it runs on the UI thread only.
#include <array>
#include <cstdint>
#include <string>

#include "model/channel_record.h"
#include "model/ktv_eq.h"
#include "model/parameter_image.h"
#include "protocol/send_data.h"

class ModelArchive;

constexpr int MicFilterCount = 11;  // 9 bands, high-pass, low-pass

class CMIC_InData : public ChannelRecord {
public:
    CMIC_InData();
    ~CMIC_InData() override = default;
    CMIC_InData(const CMIC_InData&) = delete;
    CMIC_InData& operator=(const CMIC_InData&) = delete;

    // At most 8 characters are kept; marks the name.
    void SetName(const std::string& name);
    // Marking setters that nothing in the system calls.
    void SetLevelStep(int v);
    void SetPolarity(int v);
    void SetMode(int v);
    void SetOn(int v);
    void SetDelay(int v);
    void SetGain(int v);
    void SetLevelDbu(int v);
    void SetSettingA(int v);
    void SetSettingB(int v);
    void SetSettingC(int v);
    void ResetDirty(int value);

    int GetLevelStep() const { return levelStep_; }
    int GetPolarity() const { return polarity_; }
    int GetMode() const { return mode_; }
    int GetOn() const { return on_; }
    int GetDelay() const { return delay_; }
    int GetGain() const { return gainOff_ ? 0 : gain_; }
    int GetGainOffFlag() const { return gainOff_; }
    int GetLevelDbu() const { return levelDbu_; }
    int GetSettingA() const { return settingA_; }
    int GetSettingB() const { return settingB_; }
    int GetSettingC() const { return settingC_; }
    int IsBasicDirty() const { return basicDirty_; }
    int IsNameDirty() const { return nameDirty_; }
    int IsLevelDirty() const { return levelDirty_; }
    int IsSettingsDirty() const { return settingsDirty_; }
    int UpdateAllBypassed();

    void StoreToImage();
    // Reads the record from a 112-byte mic row; every filter ends clean.
    void LoadFromRow(const std::uint8_t* row);
    // Frames nothing in the system sends (the mic is never transferred).
    SendItemPtr StoreNameItem(bool frame);
    SendItemPtr StoreBandItem(int band, int item);
    SendItemPtr SendWholeRow();

    void Serialize(ModelArchive& archive);

    std::string FormatGain() const;
    std::string FormatOn() const;
    std::string FormatLevelDbu() const;
    std::string FormatLevel() const;

private:
    std::uint8_t* Row() const;
    void Mark(int& flag);

    int levelStep_ = 0;
    int polarity_ = 0;
    int mode_ = 1;
    int on_ = 1;
    int delay_ = 0;
    int gain_ = 400;
    int gainOff_ = 0;
    int levelDbu_ = 40;
    int settingA_ = 500;
    int settingB_ = 0;
    int settingC_ = 0;
    int basicDirty_ = 0;
    int nameDirty_ = 0;
    int levelDirty_ = 0;
    int settingsDirty_ = 0;
};
