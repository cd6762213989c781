#include "files/file_fault.h"

namespace {
thread_local const FileFault* activeFault = nullptr;
}

FileFaultScope::FileFaultScope(const FileFault& fault) : fault_(fault), previous_(activeFault) { activeFault = &fault_; }

FileFaultScope::~FileFaultScope() { activeFault = previous_; }

const FileFault* FileFaultScope::Active() { return activeFault; }
