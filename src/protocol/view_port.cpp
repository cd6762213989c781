/*
 * Routes view messages through whichever ViewPort is installed, falling back to a port that drops
 * posts and answers sends with 0.
 */
#include "protocol/view_port.h"

#include <atomic>

namespace {
class SilentPort : public ViewPort {
public:
    void PostToView(unsigned, std::intptr_t, std::intptr_t) override {}
    std::intptr_t SendToView(unsigned, std::intptr_t, std::intptr_t) override { return 0; }
    void ShowNotice(const std::string&, int) override {}
};
SilentPort silent;
std::atomic<ViewPort*> installed{&silent};
}  // namespace

ViewPort& MainViewPort() { return *installed.load(); }
// Null reinstalls the silent port.
void SetMainViewPort(ViewPort* port) { installed = port ? port : &silent; }
