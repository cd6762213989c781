#pragma once
// Serialises whole-record work against the change scan. The scan (worker) only tries it and sends
// the idle poll when it is busy; the UI thread takes it around a model load, a whole-model store
// and the item stores it runs itself. Without it a load racing the scan could send a band that is
// half old and half new (its gain already loaded, its frequency not yet), or two threads could
// write the same image item at once. Setters never take it: their values and marks are atomics.
// No one waits for another thread or calls a transport while holding it.
#include <mutex>

std::recursive_mutex& ModelLock();
