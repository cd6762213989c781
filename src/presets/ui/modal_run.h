#pragma once
// Every modal run of the preset dialogs goes through RunModal, so that a test can answer a dialog
// without a nested event loop: it installs a runner that drives the dialog and returns its result.
#include <functional>

class QDialog;

using ModalRunner = std::function<int(QDialog& dialog)>;

// Runs the dialog modally (its exec()) or hands it to the installed runner; answers the result.
int RunModal(QDialog& dialog);
// Installs a runner (null: exec() again). Answers the one it replaced.
ModalRunner SetModalRunner(ModalRunner runner);
