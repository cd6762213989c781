#pragma once
// The output tiles' link-group bookkeeping, kept by the application object.
#include <array>

struct LinkGroupBook {
    std::array<int, 12> ChannelEditedFlags{};  // the output editor marks the edited channel
    std::array<int, 12> GroupUsed{};           // nonzero: the link group is in use
    std::array<int, 12> GroupTableA{};
    std::array<int, 12> GroupTableB{};
    std::array<std::array<int, 2>, 12> GroupPairs{};

    // Start-up: every 12-int table back to 0 (the pairs keep their values).
    void Reset();
    // The first free group 0..11, or NoFreeLinkGroup when all twelve are in use (a caller that
    // took group 0 then would merge a new group into one in use).
    int FindFreeLinkGroup() const;
};

constexpr int NoFreeLinkGroup = -1;

// The application's one book.
LinkGroupBook& AppLinkGroups();
