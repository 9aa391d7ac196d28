#pragma once

#include <sys/resource.h>

// The most memory the process has held so far, in MB: the kernel's
// high-water mark of its resident memory.
inline double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}
