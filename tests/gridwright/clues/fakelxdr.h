#pragma once

// The test side of the stand-in dictionary library (fakelxdr/fakelxdr.cpp).

#include <cstdint>
#include <string>

#include <dlfcn.h>

class FakeLxdr
{
public:
    FakeLxdr() : m_handle(dlopen(WP_FAKE_LXDR, RTLD_NOW | RTLD_LOCAL)) { reset(); }
    ~FakeLxdr()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    FakeLxdr(const FakeLxdr &) = delete;
    FakeLxdr &operator=(const FakeLxdr &) = delete;

    // The calls made into the library since the last reset, in order.
    std::string calls() const
    {
        return reinterpret_cast<const char *(*)()>(dlsym(m_handle, "FakeLxdrCalls"))();
    }
    // Forgets the calls; wordFormat is what the library suggests from now.
    void reset(const char *wordFormat = "") const
    {
        reinterpret_cast<void (*)(const char *)>(dlsym(m_handle, "FakeLxdrReset"))(wordFormat);
    }
    // The look-up box sends text to the window it was given last.
    bool reply(const char *text, std::uint32_t message = 1606) const
    {
        return reinterpret_cast<int (*)(const char *, std::uint32_t)>(
                   dlsym(m_handle, "FakeLxdrReply"))(text, message)
            != 0;
    }

private:
    void *m_handle;
};
