// A stand-in for the outside dictionary library: it records every call made
// into it, answers word formats it was told, and sends a chosen text to the
// window it was given, so tests can follow the program's side of the
// binding.

#include "gridwright/clues/dictionaryabi.h"

#include <cstring>
#include <string>

namespace {

std::string calls;
std::string format;
LxdrWindow *editor = nullptr;
unsigned char reply[256];

void record(const std::string &call)
{
    if (!calls.empty())
        calls += ' ';
    calls += call;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t Entry3(LxdrWindow *application)
{
    record(application && application->size == sizeof(LxdrWindow) ? "open" : "open(bad)");
    return 42;
}

__attribute__((visibility("default"))) void ShowBoxWindow(const char *word, int32_t instance)
{
    record(std::string("show(") + (word ? word : "nil") + "," + std::to_string(instance) + ")");
}

__attribute__((visibility("default"))) void Entry5(const unsigned char *word, unsigned char *out,
                                                   int32_t instance)
{
    record("format(" + std::string(reinterpret_cast<const char *>(word + 1), word[0]) + ","
           + std::to_string(out[0]) + ")");
    out[0] = static_cast<unsigned char>(format.size());
    std::memcpy(out + 1, format.data(), format.size());
}

__attribute__((visibility("default"))) void Entry6(LxdrWindow *window, int32_t instance)
{
    editor = window;
    record("window");
}

__attribute__((visibility("default"))) void Entry7(int32_t)
{
    record("7");
}

__attribute__((visibility("default"))) void Entry9(int32_t)
{
    record("9");
}

__attribute__((visibility("default"))) void Entry11(int32_t)
{
    record("11");
}

// The test's side.
__attribute__((visibility("default"))) const char *FakeLxdrCalls()
{
    return calls.c_str();
}

__attribute__((visibility("default"))) void FakeLxdrReset(const char *wordFormat)
{
    calls.clear();
    format = wordFormat;
    editor = nullptr;
}

// Sends text (at most 255 bytes) to the editor window it was last given;
// false when it was given none.
__attribute__((visibility("default"))) int FakeLxdrReply(const char *text, uint32_t message)
{
    if (!editor)
        return 0;
    const size_t n = std::strlen(text) > 255 ? 255 : std::strlen(text);
    reply[0] = static_cast<unsigned char>(n);
    std::memcpy(reply + 1, text, n);
    editor->sendMessage(editor, message, 0, reinterpret_cast<intptr_t>(reply));
    return 1;
}
}
