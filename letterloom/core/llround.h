#pragma once

#include <cmath>

namespace letterloom {

// Real values become whole numbers by rounding to the nearest, an exact half
// to the even neighbour; list sizes and generator positions depend on it.
inline long long roundHalfEven(double value)
{
    const double whole = std::floor(value);
    const double diff = value - whole;
    if (diff > 0.5)
        return static_cast<long long>(whole) + 1;
    if (diff < 0.5)
        return static_cast<long long>(whole);
    const long long w = static_cast<long long>(whole);
    return (w % 2 == 0) ? w : w + 1;
}

} // namespace letterloom
