#include "files/file_fault.h"

#include <utility>

namespace {
thread_local const FileFault* activeFault = nullptr;
thread_local const std::string* activeTag = nullptr;
thread_local const NameLimitScope* activeLimit = nullptr;
thread_local bool listingFails = false;
}

FileFaultScope::FileFaultScope(const FileFault& fault) : fault_(fault), previous_(activeFault) { activeFault = &fault_; }

FileFaultScope::~FileFaultScope() { activeFault = previous_; }

const FileFault* FileFaultScope::Active() { return activeFault; }

CompanionTagScope::CompanionTagScope(std::string tag) : tag_(std::move(tag)), previous_(activeTag) { activeTag = &tag_; }

CompanionTagScope::~CompanionTagScope() { activeTag = previous_; }

const std::string* CompanionTagScope::Active() { return activeTag; }

ListingFaultScope::ListingFaultScope() : previous_(listingFails) { listingFails = true; }

ListingFaultScope::~ListingFaultScope() { listingFails = previous_; }

bool ListingFaultScope::Active() { return listingFails; }

NameLimitScope::NameLimitScope(long reported, std::size_t kept) : reported_(reported), kept_(kept), previous_(activeLimit) {
    activeLimit = this;
}

NameLimitScope::~NameLimitScope() { activeLimit = previous_; }

const NameLimitScope* NameLimitScope::Active() { return activeLimit; }
