// A library with the dictionary's numbered entries but without its
// "ShowBoxWindow": not the dictionary, so it must not be bound.

#include <stdint.h>

extern "C" __attribute__((visibility("default"))) int32_t Entry3(void *)
{
    return 1;
}
