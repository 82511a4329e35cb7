#include "anaerobic/analysis/ZorqSecondWindows.h"

#include <algorithm>
#include <optional>

#include "anaerobic/analysis/ZorqSlidingMean.h"
#include "anaerobic/analysis/ZorqWindowSearch.h"

namespace zorq_analysis {

namespace {

// The running minimum starts here, as the peak starts at 0.
constexpr double kMinPowerStart = 10000;

}  // namespace

PowerSummary SummarisePower(const std::vector<PowerWindow>& windows, double from, double to,
                            std::optional<double> lastSecond) {
    PowerSummary r;
    const auto inside = [from, to](const PowerWindow& w) { return w.Centre >= from && w.Centre <= to; };
    double peak = 0, lastMean = 0;
    size_t peakAt = windows.size();
    for (size_t i = 0; i < windows.size(); ++i) {
        const PowerWindow& w = windows[i];
        if (!inside(w)) continue;
        lastMean = w.Power;
        if (w.Power >= peak) {
            peak = w.Power;
            peakAt = i;
            r.TimeAtPeakPower = static_cast<float>(w.MeanTime);
        }
    }
    if (peakAt == windows.size()) {
        // No window inside has power of 0 or more: the fall is taken from the first of them.
        const auto first = std::find_if(windows.begin(), windows.end(), inside);
        if (first == windows.end()) return r;
        peakAt = static_cast<size_t>(first - windows.begin());
    }
    // The fall from the peak: the windows before it are the run to the peak, at a
    // standstill start the flywheel's first pulses, which depend on the magnets.
    double minimum = kMinPowerStart;
    for (size_t i = peakAt; i < windows.size(); ++i)
        if (inside(windows[i]) && windows[i].Power <= minimum) minimum = windows[i].Power;
    if (lastSecond) {
        minimum = std::min(minimum, *lastSecond);
        lastMean = *lastSecond;
    }
    r.PeakPower = static_cast<float>(peak);
    r.MinPower = static_cast<float>(minimum);
    r.Decline = static_cast<float>(r.PeakPower - lastMean);
    return r;
}

SecondWindowResults ComputeSecondWindows(const PulseLists& lists, int32_t duration) {
    SecondWindowResults r;
    const std::vector<double>& mids = lists.Mids;
    const MidpointSearch search(mids);
    // Consecutive windows overlap almost wholly: their means slide along the lists.
    SlidingNonZeroMean times(mids), powers(lists.TotalPower), cadences(lists.Cadence);
    size_t afterStart = 0, afterEnd = 0;
    r.PulseSeries.reserve(mids.size());
    r.Powered.reserve(mids.size());
    const double lastCentre = static_cast<double>(duration) - 0.5;
    for (size_t p = 0; p < mids.size(); ++p) {
        const double t = mids[p];
        if (!(t >= 0.5 && t <= lastCentre)) continue;
        const size_t a = search.LastAtOrBefore(t - 0.5, afterStart) + 1;
        const size_t b = search.LastAtOrBefore(t + 0.5, afterEnd);
        // The window's first position opens its first interval, so its midpoint
        // stays out of the mean time.
        times.MoveTo(a + 1, b);
        powers.MoveTo(a, b);
        cadences.MoveTo(a, b);
        const std::optional<double> time = times.Mean();
        const std::optional<double> power = powers.Mean();
        const std::optional<double> cadence = cadences.Mean();
        const double meanTime = time.value_or(t);
        const double meanPower = power.value_or(0);
        const double meanCadence = cadence.value_or(0);

        r.PulseSeries.push_back({t, meanCadence, meanPower});
        if (cadence && meanCadence >= r.MaxSpeed) {
            r.MaxSpeed = static_cast<float>(meanCadence);
            r.TimeAtMaxSpeed = static_cast<float>(meanTime);
            r.PowerAtMaxSpeed = static_cast<float>(meanPower);
        }
        if (power) r.Powered.push_back({t, meanTime, meanPower});
    }
    const PowerSummary all = SummarisePower(r.Powered, 0.5, lastCentre);
    r.PeakPower = all.PeakPower;
    r.MinPower = all.MinPower;
    r.TimeAtPeakPower = all.TimeAtPeakPower;
    r.Decline = all.Decline;
    return r;
}

}  // namespace zorq_analysis
