#include "gridhost.h"

namespace {

// Without a host installed a grid reads the settings' defaults.
TGridHost defaultHost;
TGridHost *installedHost = nullptr;

} // namespace

TGridHost &gridHost()
{
    return installedHost ? *installedHost : defaultHost;
}

TGridHost *setGridHost(TGridHost *host)
{
    TGridHost *previous = installedHost;
    installedHost = host;
    return previous;
}
