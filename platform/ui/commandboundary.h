#pragma once

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace platform {

// Shows why a command failed: our error with its own message and caption
// (the given caption where it has none), any other exception with its text.
// The silent abort was reported already and shows nothing.
void showFailure(QWidget *parent, const std::exception &failure,
                 const QString &caption = QString());

// Runs a command at the boundary of the interface, showing its failure;
// true when it completed.
bool runCommand(QWidget *parent, const std::function<void()> &command,
                const QString &caption = QString());

} // namespace platform
