/*
 * Adapts each band's CBitmapSlider to the LinkedSlider interface that filters call. One owned
 * adapter is kept per band slot in a fixed array of Size. Attach fills a slot, and At and Unhook
 * only read the slots.
 */
#include "controls/eq_slider_links.h"

#include "controls/bitmap_slider.h"
#include "model/filter.h"

class EqSliderLinks::SliderLink : public LinkedSlider {
public:
    explicit SliderLink(CBitmapSlider* slider) : slider_(slider) {}
    void SetFrequency(int hz) override { slider_->SetFrequency(hz); }
    void SetValue(int value) override { slider_->SetValue(value); }

private:
    CBitmapSlider* slider_;
};

EqSliderLinks::EqSliderLinks() = default;
EqSliderLinks::~EqSliderLinks() = default;

void EqSliderLinks::Attach(int band, CBitmapSlider* slider)
{
    // A band outside 0..Size-1 is ignored. Attaching to a filled slot frees the earlier link.
    if (band >= 0 && band < Size) links_[static_cast<std::size_t>(band)] = std::make_unique<SliderLink>(slider);
}

LinkedSlider* EqSliderLinks::At(int band) const
{
    return band >= 0 && band < Size ? links_[static_cast<std::size_t>(band)].get() : nullptr;
}

void EqSliderLinks::Unhook(CFilter* filter) const
{
    if (!filter) return;
    // Only pointer identity counts; a filter linked to anything else keeps its link.
    for (const auto& link : links_)
        if (link && filter->GetLinkedSlider() == link.get()) filter->SetLinkedSlider(nullptr);
}
