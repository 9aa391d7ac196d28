#pragma once

#include <exception>

namespace platform {

// Abandons the current command without a message: the command boundary
// catches it and shows nothing. A user-level error is reported first, then
// this is thrown.
class SilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void Abort()
{
    throw SilentAbort();
}

} // namespace platform
