#pragma once

// The range of a chart's value axis.
struct AxisRange {
    double minimum;
    double maximum;
    bool operator==(const AxisRange&) const = default;
};
