// Arithmetic that stops a calculation quietly instead of producing infinity or
// NaN: a division by zero, the square root of a negative, an overflow of a
// double or of single precision, a catalogue figure that is Null or no number.
#pragma once

#include <QVariant>

#include <cmath>
#include <limits>

namespace kv {

// Thrown by the helpers below; a calculation catches it and ends quietly, with
// no message: the fields it wrote before the stop stay written.
struct QuietStop
{
};

template <typename T>
T finite(T value)
{
    if (!std::isfinite(value))
        throw QuietStop{};
    return value;
}

template <typename T>
T divide(T dividend, T divisor)
{
    if (divisor == 0)
        throw QuietStop{};
    return finite(dividend / divisor);
}

template <typename T>
T root(T value)
{
    if (!(value >= 0) || !std::isfinite(value))
        throw QuietStop{};
    return std::sqrt(value);
}

// A number in single precision; beyond its range the calculation stops.
inline float single(double value)
{
    if (!std::isfinite(value) || std::fabs(value) > double(std::numeric_limits<float>::max()))
        throw QuietStop{};
    return float(value);
}

// A figure of a catalogue row as a number; Null or no number stops the calculation.
inline double number(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        throw QuietStop{};
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw QuietStop{};
    return d;
}

}  // namespace kv
