/*
 * Turns exceptions from interface commands into messages: runCommand calls the command and hands
 * any std::exception to showFailure, which picks the text and caption by the exception's type.
 */
#include "commandboundary.h"

#include "messagebox.h"

#include "platform/abort.h"
#include "platform/error.h"

namespace platform {

void showFailure(QWidget *parent, const std::exception &failure, const QString &caption)
{
    if (dynamic_cast<const SilentAbort *>(&failure))
        return;
    if (const auto *error = dynamic_cast<const Error *>(&failure)) {
        errorMessage(parent, error->message(),
                     error->caption().isEmpty() ? caption : error->caption());
        return;
    }
    errorMessage(parent, QString::fromUtf8(failure.what()), caption);
}

bool runCommand(QWidget *parent, const std::function<void()> &command, const QString &caption)
{
    // Only std::exception and its subclasses are caught; anything else passes on to the caller.
    try {
        command();
        return true;
    } catch (const std::exception &failure) {
        showFailure(parent, failure, caption);
        return false;
    }
}

} // namespace platform
