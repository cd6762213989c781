/*
 * A single function-local ModalRunner holds the installed runner; RunModal uses it when it is set
 * and exec() otherwise.
 */
#include "presets/ui/modal_run.h"

#include <QDialog>

namespace {
ModalRunner& Runner()
{
    static ModalRunner runner;
    return runner;
}
}  // namespace

int RunModal(QDialog& dialog)
{
    if (Runner()) return Runner()(dialog);
    return dialog.exec();
}

ModalRunner SetModalRunner(ModalRunner runner)
{
    // The old runner is moved out before the new one goes in, so the caller can put it back.
    ModalRunner old = std::move(Runner());
    Runner() = std::move(runner);
    return old;
}
