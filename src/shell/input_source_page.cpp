/*
 * Defines the shared InputEqPage pointer, which starts out null.
 */
#include "shell/input_source_page.h"

InputSourcePage* InputEqPage = nullptr;
