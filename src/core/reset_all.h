#pragma once
// Every program-wide value back to what it is when the program has just been loaded, before the
// start-up steps run (the default image is one of them: BuildDefaultImage). The images, the
// model's records and tables, the system rows, the shared flags and texts, the link's state and
// every value that a layer above the core registers. Tests call it between cases.
//
// Not touched: the installed view port, link clock and link host. They belong to whoever installed
// them and go back with that owner (a test's fake uninstalls itself when it ends).
void ResetAll();

// Program-wide state of the layers above the core joins ResetAll by registering its reset where
// the state is defined:
//     namespace { const ResetAllStep resetLook{[] { TabLookFlags = 0; }}; }
// The step then runs with every later ResetAll, after the core's own resets.
class ResetAllStep {
public:
    explicit ResetAllStep(void (*reset)());
};
