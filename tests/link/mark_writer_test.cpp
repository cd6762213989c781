// The in-use marks' writer at the program's end: every change queued is saved before its thread
// ends, however long the disk holds the one it is saving when the end comes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "link/hid_devices.h"
#include "link/mark_writer.h"
#include "support/held_settings_store.h"

namespace {

// The program ends while the open's mark waits on the disk (or on another copy's lock), with the
// close's delete queued behind it: the delete still reaches the file, so no mark is left behind.
TEST(MarkWriterEnd, AnEndWhileASaveWaitsSavesWhatIsQueuedBehindIt)
{
    const std::string path = "/dev/hidraw0";
    HeldSettingsStore store;
    store.CreateKey(UsbMarkKey);
    std::optional<MarkWriter> writer(std::in_place, store);
    store.Hold();
    writer->Queue(MarkWriter::Change::Write, path);
    ASSERT_TRUE(store.WaitForWaiting(1));
    writer->Queue(MarkWriter::Change::Delete, path);

    writer->Stop();  // the end has begun: from here the writer is only told to finish
    store.LetGo();
    writer.reset();
    EXPECT_TRUE(store.Values(UsbMarkKey).empty()) << "the end dropped the queued delete";
}

}  // namespace
