// What the benchmarks share: summary figures of a list of timings and a
// private X server for measuring windows.
#pragma once

#include <QString>
#include <vector>

class QProcess;

namespace kv::bench {

struct Figures
{
    double median = 0, minimum = 0, maximum = 0;
};

// Median, minimum and maximum; all zero for no values.
Figures figures(std::vector<double> values);

// Starts Xvfb on the first free display from `firstDisplay` on and returns its
// name (":91"), or empty text when none started.
QString startXvfb(QProcess &server, int firstDisplay);

}  // namespace kv::bench
