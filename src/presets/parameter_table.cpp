/*
 * Builds the texts of a 174-row parameter table: fixed row labels in English or Chinese, the
 * column headings, and one column of cell texts per model record, taken from that record's own
 * format methods. Put copies a run of texts into consecutive rows from a start index; PutBand and
 * PutCrossover place a filter's texts at fixed rows. Rows a record has nothing for stay empty, and
 * a null record pointer yields an all-empty column.
 */
#include "presets/parameter_table.h"

#include "model/effect_data.h"
#include "model/filter.h"
#include "model/ktv_data.h"
#include "model/ktv_out_data.h"
#include "model/mic_in_data.h"
#include "model/music_in_data.h"

namespace {

// The caller keeps at + texts.size() within ParameterTableRows; the index is not checked here.
void Put(std::vector<std::string>& rows, int at, const std::vector<std::string>& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i) rows[static_cast<std::size_t>(at) + i] = texts[i];
}

std::vector<std::string> EnglishLabels()
{
    std::vector<std::string> rows(ParameterTableRows);
    // Each of the 31 bands takes five rows from 5 * (n - 1): EQ1 at 0, EQ31 at 150 to 154, so the
    // filter labels start at 155.
    for (int n = 1; n <= 31; ++n) {
        const std::string b = "EQ" + std::to_string(n);
        const bool joined = n == 15 || n == 30 || n == 31;
        Put(rows, 5 * (n - 1), {b + " Type", joined ? b + "Gain" : b + " Gain", joined ? b + "req" : b + " Freq",
                                joined ? b + "Q" : b + " Q", ""});
    }
    Put(rows, 155, {"HPF_Type", "HPF_Freq", "HPF_Oct", ""});
    Put(rows, 159, {"LPF_Type", "LPF_Freq", "LPF_Oct", ""});
    Put(rows, 163, {"POL", "Delay", "Gain", "IN L", "IN R", "Mute", ""});
    Put(rows, 170, {"Threshold", "Attach", "Release", ""});
    return rows;
}

std::vector<std::string> ChineseLabels()
{
    std::vector<std::string> rows(ParameterTableRows);
    int at = 0;
    // Band 3 takes six rows (it adds a width row) and the others five, so fourteen bands of five
    // plus one of six end at 76, where the low-cut labels begin.
    for (int n = 1; n <= 15; ++n) {
        const std::string b = "均衡" + std::to_string(n);
        if (n == 3) {
            Put(rows, at, {b + "类型", b + "增益", b + "频率", b + "宽度", b + "Q值", ""});
            at += 6;
        } else {
            Put(rows, at, {b + "类型", b + "增益", b + "频率", b + "Q值", ""});
            at += 5;
        }
    }
    Put(rows, 76, {"低切类型", "低切频率", "低切斜率", ""});
    Put(rows, 80, {"高切类型", "高切频率", "高切斜率", ""});
    Put(rows, 84, {"相  位", "延  时", "增益", "输入左", "输入右", "静  音", ""});
    Put(rows, 91, {"限幅电平", "响应时间", "释放时间", ""});
    return rows;
}

// Band b's six rows: type, gain, frequency, then bandwidth and Q for a peaking band (and always
// for the effect's bands), else the short slope and an empty row.
void PutBand(std::vector<std::string>& rows, int b, CFilter* band, bool alwaysWidth)
{
    if (band == nullptr) return;
    const bool peaking = alwaysWidth || band->GetKind() == 0;
    // Only five texts are written from 6 * b, so the sixth row of each band is left as it was; for
    // example band 2 fills rows 12 to 16.
    Put(rows, 6 * b, {band->FormatType(), band->FormatGain(), band->FormatFreq(),
                      peaking ? band->FormatBandwidth() : band->FormatShortSlope(), peaking ? band->FormatQ() : ""});
}

void PutCrossover(std::vector<std::string>& rows, int at, CFilter* filter, bool withSlope)
{
    if (filter == nullptr) return;
    rows[static_cast<std::size_t>(at)] = filter->FormatXoverType();
    rows[static_cast<std::size_t>(at) + 1] = filter->FormatFreq();
    // Without withSlope the third row stays empty, as for the effect's two filters.
    if (withSlope) rows[static_cast<std::size_t>(at) + 2] = filter->FormatSlope();
}

}  // namespace

// Any non-zero language selects the Chinese labels.
std::vector<std::string> ParameterRowLabels(int language) { return language == 0 ? EnglishLabels() : ChineseLabels(); }

std::array<std::string, ParameterTableHeadings> ParameterColumnHeadings(int language)
{
    std::array<std::string, ParameterTableHeadings> h{};
    h[0] = language == 0 ? "Args" : "参数";
    // Headings 7 to 11 stay empty.
    for (int c = 1; c <= 6; ++c) h[static_cast<std::size_t>(c)] = "CH" + std::to_string(c);
    return h;
}

std::vector<std::string> ParameterColumn(CKTV_Data& model, int k)
{
    std::vector<std::string> rows(ParameterTableRows);
    if (k == 0) {
        CMIC_InData* mic = model.GetMicInput(0);
        if (mic == nullptr) return rows;
        // Nine bands of six rows fill rows 0 to 52; the crossovers then start at 58 and 62.
        for (int b = 0; b < 9; ++b) PutBand(rows, b, mic->GetBand(b), false);
        PutCrossover(rows, 58, mic->GetHighPass(), true);
        PutCrossover(rows, 62, mic->GetLowPass(), true);
        rows[68] = mic->FormatGain();
        rows[73] = mic->FormatOn();
        rows[74] = mic->FormatLevel();
        rows[79] = mic->FormatLevelDbu();
    } else if (k >= 1 && k <= 4) {
        CMusic_InData* music = model.GetMusicInput(k - 1);
        if (music == nullptr) return rows;
        // The music inputs have seven bands and no crossover rows.
        for (int b = 0; b < 7; ++b) PutBand(rows, b, music->GetBand(b), false);
        rows[68] = music->FormatGain();
        rows[73] = music->FormatOn();
        rows[79] = music->FormatLevelDbu();
    } else if (k == 5) {
        CEffect_Data& effect = model.GetEffect();
        for (int b = 0; b < 3; ++b) PutBand(rows, b, effect.GetBand(b), true);
        PutCrossover(rows, 58, effect.GetHighPass(), false);
        PutCrossover(rows, 62, effect.GetLowPass(), false);
        rows[68] = effect.FormatParam(9);
        const int first[] = {3, 2, 1, 4, 5};
        // The effect's parameters are spread in a fixed index order over rows 82 to 86 and 88 to
        // 91, leaving row 87 empty between them.
        for (int i = 0; i < 5; ++i) rows[82 + static_cast<std::size_t>(i)] = effect.FormatParam(first[i]);
        const int second[] = {7, 6, 11, 8};
        for (int i = 0; i < 4; ++i) rows[88 + static_cast<std::size_t>(i)] = effect.FormatParam(second[i]);
    } else if (k >= 6 && k <= 17) {
        const int channel = k - 6;
        CKTV_OutData* out = model.GetOutput(channel);
        if (out == nullptr) return rows;
        // Channels 0 and 1 (k 6 and 7) have six bands and the others three; only channel 5 (k 11)
        // fills the low-pass rows.
        const int bands = channel < 2 ? 6 : 3;
        for (int b = 0; b < bands; ++b) PutBand(rows, b, out->GetBand(b), false);
        // Rows 55 and 56 of channel 6 hold two texts that are always empty.
        PutCrossover(rows, 58, out->GetHighPass(), true);
        if (channel == 5) PutCrossover(rows, 62, out->GetLowPass(), true);
        rows[66] = out->FormatPolarity();
        rows[67] = out->FormatDelay();
        rows[68] = out->FormatGain();
        rows[70] = out->FormatInLeft();
        rows[71] = out->FormatInRight();
        rows[72] = out->FormatInThird();
        rows[73] = out->FormatOutputOn();
        rows[76] = out->FormatLimiterThreshold();
        rows[77] = out->FormatLimiterAttack();
        rows[78] = out->FormatLimiterRelease();
    }
    return rows;
}
