// Arithmetic that stops a calculation instead of producing infinity or NaN: a
// division by zero, the square root of a negative, an overflow.
#pragma once

#include <cmath>

namespace kv {

// Thrown by the helpers below; a calculation catches it and ends quietly.
struct ArithmeticStop
{
};

template <typename T>
T finite(T value)
{
    if (!std::isfinite(value))
        throw ArithmeticStop{};
    return value;
}

template <typename T>
T divide(T dividend, T divisor)
{
    if (divisor == 0)
        throw ArithmeticStop{};
    return finite(dividend / divisor);
}

template <typename T>
T root(T value)
{
    if (!(value >= 0) || !std::isfinite(value))
        throw ArithmeticStop{};
    return std::sqrt(value);
}

}  // namespace kv
