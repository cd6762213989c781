/*
 * Records each master-mute request as a call, then passes it to any mute hook the test set.
 */
#include "link_fakes.h"

void RecordingLinkHost::MuteMasterDuringTransfer(int restore)
{
    calls.push_back("Mute " + std::to_string(restore));
    // Without a hook, the request is only recorded.
    if (mute) mute(restore);
}
