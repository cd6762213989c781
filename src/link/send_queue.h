#pragma once
// The first-in, first-out list of frames waiting for the device; index 0, the head, is the one in
// flight. A plain container: CKTVCommand wraps every use in SendLock.
#include <cstddef>
#include <deque>

#include "protocol/send_data.h"

class CSendDataQueue {
public:
    void Append(SendItemPtr item);
    // The head, or null when empty.
    SendItemPtr Head() const;
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    // Removes the head and marks it retired; null when empty.
    SendItemPtr PopHead();
    // Removes every item and marks each retired.
    void Clear();

private:
    std::deque<SendItemPtr> items_;
};
