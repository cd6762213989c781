/*
 * Both published values start at zero until the view sets them.
 */
#include "shell/view_state.h"

std::atomic<int> ModelVariant{0};
std::atomic<int> InputSourceType{0};
