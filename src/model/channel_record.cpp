/*
 * Lays out and refreshes each record's curve from its band set, and remembers whether its leading
 * filters are bypassed.
 */
#include "model/channel_record.h"

void ChannelRecord::LayoutCurve(const GraphRect& rect)
{
    curve_.Layout(eq_, rect);
    UpdateCurve();
}

void ChannelRecord::UpdateCurve() { curve_.Update(eq_); }

int ChannelRecord::UpdateBypassed(int count)
{
    allBypassed_ = eq_.AllBypassed(count);
    return allBypassed_;
}
