/*
 * Holds one equaliser band or crossover filter in atomics, so that a scan on another thread can
 * read the values while the UI changes them. Each setter stores its values, lays out the handles,
 * recomputes the response and then calls Mark, which publishes a dirty flag with release order.
 * The scan takes that flag with ClaimSend. The sent frequency moves toward the target by at most
 * an octave per claim, and the flag stays set until the two meet. The Format and BuildLabelText
 * routines turn the values into display text. Serialize stores and loads every field in one fixed
 * order.
 */
#include "model/filter.h"

#include <cmath>
#include <cstdio>

#include "model/model_archive.h"
#include "model/shared_state.h"
#include "model/ui_text.h"

namespace {

constexpr auto Relaxed = std::memory_order_relaxed;

int ClampBandwidthIndex(int index)
{
    // Keeps a bandwidth index inside BandwidthQTable even when the stored bandwidth is out of
    // range.
    return index < 0 ? 0 : (index > MaxBandwidthIndex ? MaxBandwidthIndex : index);
}

// The Q shown for a bandwidth index: two decimals above 10, else three.
int FormatQValue(char* out, std::size_t size, int bandwidthIndex)
{
    const double q = BandwidthQTable[ClampBandwidthIndex(bandwidthIndex)];
    // A Q of 12.5 prints as "12.50" and one of 1.4 as "1.400".
    return std::snprintf(out, size, q > 10.0 ? "%.2f" : "%.3f", q);
}

} // namespace

CFilter::CFilter()
{
    for (auto& p : points_)
        p = {};
}

int CFilter::IsBypassed() const
{
    const int group = groupBypass_.load(Relaxed);
    // A non-zero group bypass overrides the filter's own flag, which is consulted only when the
    // group flag is 0.
    return group != 0 ? group : bypass_.load(Relaxed);
}

int CFilter::GetGainSteps() const
{
    // A bypassed filter reports 200 steps, the value SetGainSteps turns into a gain of 0.0.
    if (bypass_.load(Relaxed) != 0 || groupBypass_.load(Relaxed) != 0)
        return 200;
    // Steps are tenths of a dB above -20 dB, rounded by adding 0.5 before truncating. A gain of
    // 3.0 gives 230.5, so 230 steps; a gain of -20.0 gives 0.
    const double steps = (gain_.load(Relaxed) + 20.0) * 100.0 / 10.0 + 0.5;
    // A gain read from a damaged archive must not turn into an undefined integer conversion.
    if (!(steps > -1e9 && steps < 1e9))
        return 200;
    return static_cast<int>(steps);
}

int CFilter::GetBandwidthIndex() const
{
    // The inverse of SetBandwidthIndex: a bandwidth of 0.65 gives 60.05, so index 60. The added
    // 0.05 keeps a quotient that lands just below a whole number from dropping to the index below.
    const double index = (bandwidth_.load(Relaxed) - 0.05) / 0.01 + 0.05;
    if (!(index > -1e9 && index < 1e9))
        return 0;
    return static_cast<int>(index);
}

void CFilter::Mark()
{
    // Release: the scan that claims this mark sees every value stored before it.
    dirty_.store(SyncedFlag.load(std::memory_order_acquire), std::memory_order_release);
}

void CFilter::LayoutHandle()
{
    // Bands (bandFlag_ 1) get a band handle and every other filter a cutoff handle.
    if (bandFlag_ == 1)
        LayoutBandHandle();
    else
        LayoutCutoffHandle();
}

void CFilter::Refresh()
{
    LayoutHandle();
    RecalcResponse();
}

void CFilter::SetFreq(int freq, bool mark)
{
    const bool synced = SyncedFlag.load(std::memory_order_acquire) != 0;
    if (!mark) {
        // An unmarked set moves target and sent together, so there is nothing left to step and
        // nothing is sent.
        target_.store(freq, Relaxed);
        sent_.store(freq, Relaxed);
    } else if (bandFlag_ == 1) {
        target_.store(freq, Relaxed);
        int sent = synced ? sent_.load(Relaxed) : freq;
        // A sent value of 0 counts as 20 Hz; the octave tests below divide by it.
        if (sent == 0)
            sent = 20;
        // A move within an octave jumps straight there: from 1000, a target of 1500 sets sent to
        // 1500, while 2500 leaves sent at 1000 for StepSent to double.
        if (freq >= sent && freq / sent < 2)
            sent = freq;
        else if (freq < sent && static_cast<double>(freq) / sent >= 0.5)
            sent = freq;
        sent_.store(sent, Relaxed);
    } else {
        target_.store(freq, Relaxed);
        if (slider_ != nullptr)
            slider_->SetFrequency(freq);
        int sent = sent_.load(Relaxed);
        if (sent == 0)
            sent = 20;
        // Unlike the band branch, a cutoff jumps only upward within an octave. A downward move
        // keeps the old sent value unless the program is not synced, in which case sent always
        // equals freq.
        if (freq >= sent && freq / sent < 2)
            sent = freq;
        if (!synced)
            sent = freq;
        sent_.store(sent, Relaxed);
    }
    Refresh();
    // The mark comes after every store and the refresh, so the scan that claims it reads the
    // finished values.
    if (mark)
        Mark();
}

void CFilter::SetSentFreq(int freq)
{
    sent_.store(freq, Relaxed);
}

// One step of the sent frequency toward the target, at most an octave; the caller has seen that
// the two differ.
void CFilter::StepSent()
{
    const int target = target_.load(Relaxed);
    int sent = sent_.load(Relaxed);
    if (sent == 0)
        sent = 20;
    if (target <= 0 || sent < 0) {
        // No octave rule for a frequency that is not one; halving toward a non-positive target
        // would never arrive and would keep the band dirty for ever.
        sent = target;
    } else if (target / sent >= 2) {
        // Example from 1000 toward 5000: 5 ≥ 2 doubles to 2000, 2.5 doubles to 4000, and 1.25
        // jumps to 5000.
        sent *= 2;
    } else if (static_cast<double>(target) / sent > 0.5) {
        sent = target;
    } else {
        // Example from 1000 toward 200: 0.2 halves to 500, 0.4 halves to 250, and 0.8 jumps to
        // 200.
        sent /= 2;
    }
    sent_.store(sent, Relaxed);
}

void CFilter::StepSentFreq(int value)
{
    if (target_.load(Relaxed) == sent_.load(Relaxed)) {
        // Already arrived: the dirty flag simply takes the caller's value.
        dirty_.store(value, std::memory_order_release);
        return;
    }
    StepSent();
    // Still apart after a step: the flag is forced to 1 so a later scan sends the next step.
    dirty_.store(1, std::memory_order_release);
}

bool CFilter::ClaimSend()
{
    // The exchange clears the mark and reads it in one step, so when two threads claim together
    // only one gets true.
    if (dirty_.exchange(0, std::memory_order_acq_rel) == 0)
        return false;
    if (target_.load(Relaxed) != sent_.load(Relaxed)) {
        // Each successful claim advances sent by one step and sets the mark again until sent
        // reaches the target.
        StepSent();
        dirty_.store(1, std::memory_order_release);
    }
    return true;
}

void CFilter::SetGainSteps(int steps)
{
    const double gain = steps * 0.1 - 20.0;
    gain_.store(gain, Relaxed);
    // Step 200 gives a gain of exactly 0.0 and turns the filter's own bypass on. Any other gain
    // clears both the own and the group bypass.
    if (gain == 0.0) {
        bypass_.store(1, Relaxed);
    } else {
        bypass_.store(0, Relaxed);
        groupBypass_.store(0, Relaxed);
    }
    if (bandFlag_ == 1)
        LayoutBandHandle();
    RecalcResponse();
    Mark();
}

void CFilter::SetBandwidthIndex(int index)
{
    // Index 60 gives a bandwidth of 0.65, the default that ResetBand sets.
    bandwidth_.store(0.05 + 0.01 * index, Relaxed);
    if (bandFlag_ == 1)
        LayoutWidthHandles();
    RecalcResponse();
    Mark();
}

void CFilter::SetSlope(int slope, bool mark)
{
    slope_.store(slope, Relaxed);
    RecalcResponse();
    if (mark)
        Mark();
}

void CFilter::SetXoverType(int type, bool mark)
{
    xoverType_.store(type, Relaxed);
    RecalcResponse();
    if (mark)
        Mark();
}

void CFilter::SetKind(int kind)
{
    kind_.store(kind, Relaxed);
    if (kind == FilterLowPass)
        sent_.store(20000, Relaxed);
    RecalcResponse();
    Mark();
}

void CFilter::SetBypass(int on)
{
    const bool flat = gain_.load(Relaxed) == 0.0;
    // An active group bypass is cleared first. With a flat gain the call ends there and the
    // filter's own flag is left unchanged.
    if (groupBypass_.load(Relaxed) != 0) {
        groupBypass_.store(0, Relaxed);
        if (flat)
            return;
    } else {
        // With no group bypass, repeating the current state changes nothing, and a flat gain keeps
        // the bypass that SetGainSteps set.
        if (bypass_.load(Relaxed) == on || flat)
            return;
    }
    bypass_.store(on, Relaxed);
    if (on == 0)
        groupBypass_.store(0, Relaxed);
    Refresh();
    Mark();
}

void CFilter::SetGroupBypass(int on)
{
    if (on != 0) {
        // Only one earlier group state is saved, and turning the group bypass off restores exactly
        // that state.
        savedGroupBypass_ = groupBypass_.load(Relaxed);
        groupBypass_.store(on, Relaxed);
    } else {
        groupBypass_.store(savedGroupBypass_, Relaxed);
    }
    // A filter bypassed on its own is not refreshed when the group bypass changes.
    if (bypass_.load(Relaxed) == 0)
        Refresh();
}

void CFilter::ResetBand(int freq)
{
    // Target and sent are both set to freq, with bandwidth 0.65, gain 0 and bypass on. No Mark
    // follows, so the reset is not queued for sending.
    target_.store(freq, Relaxed);
    sent_.store(freq, Relaxed);
    bandwidth_.store(0.65, Relaxed);
    gain_.store(0.0, Relaxed);
    bypass_.store(1, Relaxed);
    LayoutWidthHandles();
    LayoutHandle();
    RecalcResponse();
}

void CFilter::SetLabelMode(int mode)
{
    labelMode_ = mode;
    LayoutBandHandle();
}

void CFilter::CopyFrom(const CFilter& other)
{
    if (&other == this)
        return;
    kind_.store(other.GetKind(), Relaxed);
    target_.store(other.GetFreq(), Relaxed);
    gain_.store(other.GetGain(), Relaxed);
    bypass_.store(other.GetBypassFlag(), Relaxed);
    groupBypass_.store(other.GetGroupBypassFlag(), Relaxed);
    bandwidth_.store(other.GetBandwidth(), Relaxed);
    xoverType_.store(other.GetXoverType(), Relaxed);
    slope_.store(other.GetSlope(), Relaxed);
    // Sent takes the other filter's target, so the copy has nothing to step. bandFlag_,
    // labelMode_, index_ and savedGroupBypass_ stay this filter's own, and nothing is marked.
    sent_.store(other.GetFreq(), Relaxed);
    Refresh();
}

const std::string& CFilter::BuildLabelText()
{
    char gainText[32];
    if (bypass_.load(Relaxed) != 0 || groupBypass_.load(Relaxed) != 0)
        std::snprintf(gainText, sizeof gainText, "0.0");
    else
        std::snprintf(gainText, sizeof gainText, "%.1f", GetGain());

    char text[128];
    char q[32];
    const int freq = GetFreq();
    switch (GetKind()) {
    case FilterPeaking:
        if (labelMode_ != 0) {
            std::snprintf(text, sizeof text, "%sdB", gainText);
        } else {
            FormatQValue(q, sizeof q, GetBandwidthIndex());
            std::snprintf(text, sizeof text, "%dHz %sQ %sdB", freq, q, gainText);
        }
        // Label mode 0 gives frequency, Q and gain, for example "1000Hz 1.400Q 3.0dB". Any other
        // mode shows only the gain.
        labelText_.assign(text);
        break;
    case FilterLowShelf:
    case FilterHighShelf:
        std::snprintf(text, sizeof text, "%s %dHz %s %sdB", GetKind() == FilterLowShelf ? "Lo" : "Hi", freq,
                      GetSlope() == 0 ? "6dB/Oct" : (GetSlope() == 1 ? "12dB/Oct" : ""), gainText);
        labelText_.assign(text);
        break;
    case FilterHighPass:
    case FilterLowPass:
        // A crossover whose slope is off shows "OFF", or its UI-text counterpart when the language
        // flag is non-zero. Otherwise it shows only the frequency.
        if (GetSlope() == CrossoverSlopeOff) {
            if (LanguageFlag.load() != 0)
                labelText_ = UiText("关闭");
            else
                labelText_.assign("OFF");
        } else {
            std::snprintf(text, sizeof text, "%dHz ", freq);
            labelText_.assign(text);
        }
        break;
    default:
        labelText_.clear();
        break;
    }
    // The reference points at labelText_, which the next call overwrites.
    return labelText_;
}

std::string CFilter::FormatFreq() const
{
    char text[32];
    std::snprintf(text, sizeof text, "%dHz", GetFreq());
    return text;
}

std::string CFilter::FormatGain() const
{
    if (bypass_.load(Relaxed) != 0 || groupBypass_.load(Relaxed) != 0)
        return "0.0dB";
    char text[48];
    std::snprintf(text, sizeof text, "%0.1fdB", GetGain());
    return text;
}

std::string CFilter::FormatBandwidth() const
{
    char text[48];
    std::snprintf(text, sizeof text, "%0.2fOct", GetBandwidth());
    return text;
}

std::string CFilter::FormatQ() const
{
    char text[32];
    FormatQValue(text, sizeof text, GetBandwidthIndex());
    return text;
}

std::string CFilter::FormatShortSlope() const
{
    switch (GetSlope()) {
    case 0: return "6dB/Oct";
    case 1: return "12dB/Oct";
    default: return {};
    }
}

std::string CFilter::FormatSlope() const
{
    static constexpr const char* ModeZero[] = {"6dB/Oct",  "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct",
                                               "36dB/Oct", "42dB/Oct", "48dB/Oct", "OFF"};
    const int slope = GetSlope();
    // Slope mode 0 covers slopes 0..8, where slope 8 is "OFF". Mode 1 names only slopes 1 and 2,
    // and every other combination gives empty text.
    if (GetSlopeMode() == 0)
        return slope >= 0 && slope <= 8 ? ModeZero[slope] : "";
    if (GetSlopeMode() == 1) {
        if (slope == 1)
            return "12dB/Oct";
        if (slope == 2)
            return "24dB/Oct";
    }
    return {};
}

std::string CFilter::FormatType() const
{
    static constexpr const char* English[] = {"PEQ", "Lo_Shf", "Hi_Shf"};
    static constexpr const char* Chinese[] = {"参量均衡", "低架", "高架"};
    const int kind = GetKind();
    // Only kinds 0..2 have a type name; the pass kinds give empty text.
    if (kind < 0 || kind > 2)
        return {};
    return LanguageFlag.load() != 0 ? UiText(Chinese[kind]) : English[kind];
}

std::string CFilter::FormatXoverType() const
{
    static constexpr const char* English[] = {"Link-Ril", "Butter-W", "Bessel"};
    static constexpr const char* Chinese[] = {"宁克-锐", "巴特沃斯", "贝塞尔"};
    const int type = GetXoverType();
    if (type < 0 || type > 2)
        return {};
    return LanguageFlag.load() != 0 ? UiText(Chinese[type]) : English[type];
}

void CFilter::Serialize(ModelArchive& archive)
{
    // The locals hold the current values, so storing writes them and loading overwrites them. The
    // call order below is the archive's field order in both directions.
    int kind = GetKind(), target = GetFreq(), sent = GetSentFreq();
    double gain = GetGain();
    int group = GetGroupBypassFlag(), bypass = GetBypassFlag();
    double bandwidth = GetBandwidth();
    int type = GetXoverType(), slope = GetSlope(), index = GetIndex();
    archive.Int(kind);
    archive.Int(target);
    archive.Int(sent);
    archive.Real(gain);
    archive.Int(group);
    archive.Int(bypass);
    archive.Real(bandwidth);
    archive.Int(type);
    archive.Int(slope);
    archive.Int(index);
    if (!archive.IsStoring()) {
        if (archive.Failed())
            return;  // a short stream leaves the filter as it was
        // Reals from a file can be anything; keep the curve and the integer conversions defined.
        if (!std::isfinite(gain))
            gain = 0.0;
        if (!std::isfinite(bandwidth))
            bandwidth = 0.65;
        kind_.store(kind, Relaxed);
        target_.store(target, Relaxed);
        sent_.store(sent, Relaxed);
        gain_.store(gain, Relaxed);
        groupBypass_.store(group, Relaxed);
        bypass_.store(bypass, Relaxed);
        bandwidth_.store(bandwidth, Relaxed);
        xoverType_.store(type, Relaxed);
        slope_.store(slope, Relaxed);
        index_.store(index, Relaxed);
    }
    // Runs after both storing and a successful load, so the handles and response match the values.
    Refresh();
}
