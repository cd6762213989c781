/*
 * Keeps the one application-wide link-group book: Reset zeroes the four 12-int tables, and
 * FindFreeLinkGroup returns the lowest GroupUsed slot that is still zero.
 */
#include "shell/link_group_book.h"

void LinkGroupBook::Reset() {
    ChannelEditedFlags.fill(0);
    GroupUsed.fill(0);
    GroupTableA.fill(0);
    GroupTableB.fill(0);
}

int LinkGroupBook::FindFreeLinkGroup() const {
    for (int i = 0; i < 12; ++i)
        if (GroupUsed[static_cast<std::size_t>(i)] == 0) return i;
    return NoFreeLinkGroup;
}

LinkGroupBook& AppLinkGroups() {
    static LinkGroupBook book;
    return book;
}
