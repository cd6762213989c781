/*
 * Forwards one edit of the selected channel to each record that ForEachLinkedRecord yields for s.
 * Target picks the filter the value belongs to (high-pass, low-pass or a band), and Apply calls
 * the matching setter, passing true where the setter takes the sending mark. CopyBandToLinked
 * instead reads the selected band once and writes its three values to each linked band.
 */
#include "model/linked_copy.h"

#include "model/channel_links.h"
#include "model/filter.h"
#include "model/ktv_out_data.h"

namespace {
// Bypass counts as a band value, so its band index is range-checked like the others.
bool IsBandValue(LinkedValue what) {
    return what == LinkedValue::BandFrequency || what == LinkedValue::BandQ || what == LinkedValue::BandGain ||
           what == LinkedValue::BandBypass;
}

// May return null; CopyToLinked then skips that record.
CFilter* Target(CKTV_OutData& record, LinkedValue what, int band) {
    switch (what) {
    case LinkedValue::HighPassFrequency:
    case LinkedValue::HighPassType:
    case LinkedValue::HighPassSlope: return record.GetHighPass();
    case LinkedValue::LowPassFrequency:
    case LinkedValue::LowPassType:
    case LinkedValue::LowPassSlope: return record.GetLowPass();
    // Every band value, bypass included, lands here.
    default: return record.GetBand(band);
    }
}

void Apply(CFilter& f, LinkedValue what, int value) {
    switch (what) {
    case LinkedValue::BandFrequency:
    case LinkedValue::HighPassFrequency:
    case LinkedValue::LowPassFrequency: f.SetFreq(value, true); break;
    // These three setters take no sending argument here, unlike the frequency, type and slope
    // setters.
    case LinkedValue::BandQ: f.SetBandwidthIndex(value); break;
    case LinkedValue::BandGain: f.SetGainSteps(value); break;
    case LinkedValue::BandBypass: f.SetBypass(value); break;
    case LinkedValue::HighPassType:
    case LinkedValue::LowPassType: f.SetXoverType(value, true); break;
    case LinkedValue::HighPassSlope:
    case LinkedValue::LowPassSlope: f.SetSlope(value, true); break;
    }
}
}  // namespace

void CopyToLinked(int s, LinkedValue what, int band, int value) {
    // Only the 31 equaliser bands are bands here; index 31 and 32 would reach the crossover pair.
    if (IsBandValue(what) && (band < 0 || band > 30)) return;
    ForEachLinkedRecord(s, [&](int, CKTV_OutData& record) {
        if (CFilter* f = Target(record, what, band)) Apply(*f, what, value);
    });
}

void CopyBandToLinked(int s, int band) {
    CKTV_OutData* selected = LinkedRecord(s);
    // Returns without writing when s has no linked record or the band is outside 0..30.
    if (!selected || band < 0 || band > 30) return;
    const CFilter* source = selected->GetBand(band);
    if (!source) return;
    // The values are read before the loop, so each linked band gets the selected band's state as
    // it was at the call.
    const int freq = source->GetFreq(), q = source->GetBandwidthIndex(), gain = source->GetGainSteps();
    ForEachLinkedRecord(s, [&](int, CKTV_OutData& record) {
        CFilter* f = record.GetBand(band);
        if (!f) return;
        f->SetFreq(freq, true);
        f->SetBandwidthIndex(q);
        f->SetGainSteps(gain);
    });
}
