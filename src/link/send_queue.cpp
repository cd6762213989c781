/*
 * Wraps a deque of send items; PopHead and Clear mark what they remove as retired, and the serial
 * monitor checks that mark before writing.
 */
#include "link/send_queue.h"

#include <utility>

void CSendDataQueue::Append(SendItemPtr item) {
    // Null items are dropped, so Head answers null only for an empty queue.
    if (item)
        items_.push_back(std::move(item));
}

SendItemPtr CSendDataQueue::Head() const {
    return items_.empty() ? nullptr : items_.front();
}

SendItemPtr CSendDataQueue::PopHead() {
    if (items_.empty())
        return nullptr;
    SendItemPtr head = std::move(items_.front());
    items_.pop_front();
    head->Retire();
    return head;
}

void CSendDataQueue::Clear() {
    for (const SendItemPtr& item : items_)
        item->Retire();
    items_.clear();
}
