#pragma once
// The floor of the sprint analysis and of its windows: the same curves,
// tables and results from a formatted flywheel log (the marker and the start
// stamp, then rising stamps) in one pass over it. Every pulse is computed
// once, as its stamp is read, and enters and leaves each window it belongs to
// once: its one-second window, the running averages of the curves and the
// flywheel and crank revolutions. Nothing is searched or summed again. The
// work at the bout's two ends is read from four pulses of one magnet, as the
// program reads it: two look-ups, not a pass.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "anaerobic/analysis/TesvalZorqAnalysisCalculator.h"
#include "anaerobic/analysis/ZorqSeries.h"

namespace zorq_floor {

struct Results {
    std::vector<SeriesPoint> pulses, averages, flywheel, flywheelAverages, crank, crankAverages;
    SecondTable seconds, fives;
    double peak = 0, minimum = 0, timeAtPeak = 0, maxSpeed = 0, work = 0, meanPower = 0;
};

// The running average of a growing curve: each point's mean of the points in
// the second from it on, given out as soon as a later point closes that second.
class Averager {
public:
    explicit Averager(std::vector<SeriesPoint>& out) : out_(out) {}

    void Advance(const std::vector<SeriesPoint>& points, bool finished) {
        while (!stopped_ && next_ < points.size()) {
            const float t = static_cast<float>(points[next_].Time);
            if (!(t > 0)) {
                ++next_;
                continue;
            }
            const float end = t + 1.0f;
            for (; stop_ < points.size() && static_cast<float>(points[stop_].Time) <= end; ++stop_)
                Take(points[stop_], +1);
            if (stop_ == points.size()) {
                if (!finished) return;
                if (end > static_cast<float>(points.back().Time)) {
                    stopped_ = true;
                    return;
                }
            }
            for (; first_ < next_; ++first_) Take(points[first_], -1);
            const float n = static_cast<float>(stop_ - first_);
            out_.push_back(
                {(t + end) * 0.5f, static_cast<float>(cadence_) / n, static_cast<float>(power_) / n});
            ++next_;
        }
    }

private:
    void Take(const SeriesPoint& p, int sign) {
        cadence_ += sign * static_cast<double>(static_cast<float>(p.Cadence));
        power_ += sign * static_cast<double>(static_cast<float>(p.Power));
    }

    std::vector<SeriesPoint>& out_;
    size_t next_ = 0, first_ = 0, stop_ = 0;
    double cadence_ = 0, power_ = 0;
    bool stopped_ = false;
};

// The pulse's lists as the pass builds them.
struct Pulses {
    std::vector<double> mid, cadence, power;  // power one shorter when the pass ended on a pulse
};

// The one-second windows around the pulses from 0.5 s to the duration less
// 0.5 s, each given out as soon as a pulse past its end arrives.
class SecondWindows {
public:
    SecondWindows(Results& out, double duration) : out_(out), lastCentre_(duration - 0.5) {}

    void Advance(const Pulses& p, bool finished) {
        const size_t n = p.mid.size();
        for (; centre_ < n; ++centre_) {
            const double t = p.mid[centre_];
            if (t > lastCentre_) return;  // the midpoints rise: no later one is a centre
            if (!(t >= 0.5)) continue;
            for (; end_ < n && p.mid[end_] <= t + 0.5; ++end_) Enter(p, end_);
            if (end_ == n && !finished) return;
            for (; start_ < end_ && p.mid[start_] <= t - 0.5; ++start_) Leave(p, start_);
            // The mean time leaves out the window's first position.
            for (; timeFrom_ <= start_ && timeFrom_ < end_; ++timeFrom_)
                if (p.mid[timeFrom_] != 0) timeSum_ -= p.mid[timeFrom_], --timeCount_;
            timeFrom_ = std::max(timeFrom_, start_ + 1);
            Give(t);
        }
    }

private:
    void Enter(const Pulses& p, size_t k) {
        if (k < p.power.size() && p.power[k] != 0) powerSum_ += p.power[k], ++powerCount_;
        if (p.cadence[k] != 0) cadenceSum_ += p.cadence[k], ++cadenceCount_;
        if (k >= timeFrom_ && p.mid[k] != 0) timeSum_ += p.mid[k], ++timeCount_;
    }
    void Leave(const Pulses& p, size_t k) {
        if (k < p.power.size() && p.power[k] != 0) powerSum_ -= p.power[k], --powerCount_;
        if (p.cadence[k] != 0) cadenceSum_ -= p.cadence[k], --cadenceCount_;
    }
    void Give(double t) {
        const double power = powerCount_ ? powerSum_ / static_cast<double>(powerCount_) : 0;
        const double cadence = cadenceCount_ ? cadenceSum_ / static_cast<double>(cadenceCount_) : 0;
        out_.pulses.push_back({t, cadence, power});
        if (cadenceCount_ && cadence >= out_.maxSpeed) out_.maxSpeed = cadence;
        if (!powerCount_) return;
        // The minimum from the peak on.
        if (power >= out_.peak) {
            out_.peak = out_.minimum = power;
            out_.timeAtPeak = timeCount_ ? timeSum_ / static_cast<double>(timeCount_) : t;
        }
        out_.minimum = std::min(out_.minimum, power);
    }

    Results& out_;
    const double lastCentre_;
    size_t centre_ = 0, start_ = 0, end_ = 0, timeFrom_ = 0;
    double powerSum_ = 0, cadenceSum_ = 0, timeSum_ = 0;
    int64_t powerCount_ = 0, cadenceCount_ = 0, timeCount_ = 0;
};

// Revolution windows of 2h positions, i - h + 1 to i + h, as their last
// position arrives; zeros count.
class RevolutionWindows {
public:
    RevolutionWindows(std::vector<SeriesPoint>& out, int32_t h) : out_(out), h_(h) {}

    void Advance(const Pulses& p) {
        const int64_t powered = static_cast<int64_t>(p.power.size());
        for (; hi_ < powered; ++hi_) {
            cadenceSum_ += p.cadence[static_cast<size_t>(hi_)];
            powerSum_ += p.power[static_cast<size_t>(hi_)];
            const int64_t lo = hi_ - 2 * h_ + 1;
            if (lo - 1 >= 0) {
                cadenceSum_ -= p.cadence[static_cast<size_t>(lo - 1)];
                powerSum_ -= p.power[static_cast<size_t>(lo - 1)];
            }
            const int64_t i = hi_ - h_, before = i - h_;
            if (before < 0 || !(p.mid[static_cast<size_t>(lo)] > 0) ||
                p.cadence[static_cast<size_t>(before)] == 0 || p.cadence[static_cast<size_t>(hi_)] == 0)
                continue;
            const double width = static_cast<double>(2 * h_);
            out_.push_back({p.mid[static_cast<size_t>(i)], cadenceSum_ / width, powerSum_ / width});
        }
    }

private:
    std::vector<SeriesPoint>& out_;
    const int64_t h_;
    int64_t hi_ = 0;
    double cadenceSum_ = 0, powerSum_ = 0;
};

// The flywheel's place (pulses) and speed (pulses per s) at t, on the cubic
// through four pulses of one magnet around it (the bout's first four before
// its first pulse).
inline std::pair<double, double> PathAt(const std::vector<double>& times, size_t boutFirst, double t,
                                        size_t step) {
    t = std::min(t, times.back());
    const size_t upTo = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    const size_t wanted = upTo > step ? upTo - 1 - step : 0;
    const size_t first = std::clamp(wanted, boutFirst, times.size() - 1 - 3 * step);
    double value = 0, slope = 0;
    for (size_t j = 0; j < 4; ++j) {
        double l = 1, dl = 0;
        for (size_t m = 0; m < 4; ++m) {
            if (m == j) continue;
            const double d = times[first + j * step] - times[first + m * step];
            dl = dl * (t - times[first + m * step]) / d + l / d;
            l *= (t - times[first + m * step]) / d;
        }
        value += static_cast<double>(j * step) * l;
        slope += static_cast<double>(j * step) * dl;
    }
    const double place = std::clamp(static_cast<double>(first) + value, static_cast<double>(upTo) - 1,
                                    static_cast<double>(upTo));
    return {place, std::max(0.0, slope)};
}

// The whole analysis of a formatted log: `magnets` pulses a flywheel turn,
// brake weight in kg, flywheel inertia, duration in s; the revolution curves
// only when a window draws them.
inline Results Analyse(const std::vector<int32_t>& log, int32_t magnets, double brakeKg, double inertia,
                       int32_t duration, bool revolutions = true) {
    constexpr double kTicks = 57600, kPi = 3.1415927410125732;
    Results r;
    const auto marker = std::find(log.begin(), log.end(), -1);
    const int32_t start = marker[1];
    const size_t count = static_cast<size_t>(log.end() - marker) - 1;
    Pulses p;
    for (auto* list : {&p.mid, &p.cadence, &p.power}) list->reserve(count);
    std::vector<double> times;  // the last run-up pulse, then the bout's
    times.reserve(count + 1);
    times.push_back((marker[-1] - static_cast<double>(start)) / kTicks);
    r.pulses.reserve(count);
    r.averages.reserve(count);
    if (revolutions)
        for (auto* curve : {&r.flywheel, &r.flywheelAverages, &r.crank, &r.crankAverages})
            curve->reserve(count);

    SecondWindows seconds(r, duration);
    RevolutionWindows flywheel(r.flywheel, (magnets == 1 ? 2 : magnets) / 2);
    RevolutionWindows crank(r.crank, 2 * (magnets == 1 ? 2 : magnets));
    Averager averages(r.averages), flywheelAverages(r.flywheelAverages), crankAverages(r.crankAverages);
    const double brakeTerm = brakeKg * 9.807 * kPi * 0.514 / magnets;
    const double flywheelTerm =
        kPi * kPi * 4 * kTicks * kTicks * kTicks * inertia / (double(magnets) * magnets);
    int64_t prev = 0, prev2 = 0;
    double previousTime = 0;
    for (size_t k = 0; k < count; ++k) {
        const int64_t stamp = marker[1 + k];
        const double time = (stamp - static_cast<double>(start)) / kTicks;
        if (k > 0) times.push_back(time);
        double mid = k == 0 ? 0 : (previousTime + time) * 0.5;
        if (mid < 1e-10) mid = 0;
        p.mid.push_back(mid);
        previousTime = time;
        if (mid > duration) {
            p.cadence.push_back(0);
            break;
        }
        const int64_t interval = stamp - prev, before = prev - prev2;
        const bool settled = k >= 3 && interval != 0 && before != 0 && mid != p.mid[k - 1];
        if (settled) {
            p.cadence.push_back(4.8384e7 / static_cast<double>(interval * magnets * 52));
            p.power.push_back(brakeTerm / (mid - p.mid[k - 1]) +
                              flywheelTerm / static_cast<double>(stamp - prev2) *
                                  (1.0 / (double(interval) * interval) - 1.0 / (double(before) * before)));
        } else {
            p.cadence.push_back(0);
            p.power.push_back(0);
        }
        prev2 = prev;
        prev = stamp;
        seconds.Advance(p, false);
        averages.Advance(r.pulses, false);
        if (!revolutions) continue;
        flywheel.Advance(p);
        crank.Advance(p);
        flywheelAverages.Advance(r.flywheel, false);
        crankAverages.Advance(r.crank, false);
    }
    // The stamps after the bout still tell where the flywheel was at its end.
    for (size_t k = p.mid.size(); k < count; ++k)
        times.push_back((marker[1 + k] - static_cast<double>(start)) / kTicks);
    seconds.Advance(p, true);
    averages.Advance(r.pulses, true);
    flywheelAverages.Advance(r.flywheel, true);
    crankAverages.Advance(r.crank, true);

    // The tables: the pulse curve's means per second, then per five.
    std::vector<std::pair<float, float>> sums(static_cast<size_t>(duration) + 2);
    std::vector<int> counts(sums.size());
    int last = 0;
    for (const SeriesPoint& point : r.pulses) {
        const int k = static_cast<int>(std::trunc(static_cast<float>(point.Time) + 1.0f));
        sums[static_cast<size_t>(k)].first += static_cast<float>(point.Cadence);
        sums[static_cast<size_t>(k)].second += static_cast<float>(point.Power);
        ++counts[static_cast<size_t>(k)];
        last = k;
    }
    if (duration < last) --last;
    for (int k = 1; k <= last; ++k) {
        const float n = static_cast<float>(std::max(counts[static_cast<size_t>(k)], 1));
        const float cadence = sums[static_cast<size_t>(k)].first / n;
        r.seconds.emplace_hint(
            r.seconds.end(), static_cast<int16_t>(k),
            cadence == 0 ? std::pair<double, double>{0, 0}
                         : std::pair<double, double>{cadence, sums[static_cast<size_t>(k)].second / n});
    }
    for (int block = 0; block + 5 <= last; block += 5) {
        float cadence = 0, power = 0;
        for (int k = block + 1; k <= block + 5; ++k) {
            cadence += static_cast<float>(r.seconds[static_cast<int16_t>(k)].first);
            power += static_cast<float>(r.seconds[static_cast<int16_t>(k)].second);
        }
        r.fives.emplace_hint(
            r.fives.end(), static_cast<int16_t>(block + 5),
            std::pair<double, double>{0.2 * (cadence < 1 ? 0 : cadence), 0.2 * (power < 1 ? 0 : power)});
    }

    // The work: the brake over the pulses passed, and the flywheel's gain.
    const size_t step = static_cast<size_t>(magnets);
    const auto [from, fromRate] = PathAt(times, 1, 0, step);
    const auto [to, toRate] = PathAt(times, 1, duration, step);
    const auto energy = [&](double rate) {
        const double rpm = 60 * 14.0 / 52 * rate / magnets;
        return kPi * kPi * inertia / 1800 * 52 * 52 / 14 / 14 * rpm * rpm;
    };
    r.work = (to - from) / magnets * 14 / 52 * 6 * 9.8065 * brakeKg + energy(toRate) - energy(fromRate);
    r.meanPower = r.work / duration;
    return r;
}

// Whether the floor gave what the program gives: the same points and table
// entries, each within `relative`, so that it does no less work than the
// program. Prints the first difference.
inline bool SameAsProgram(const Results& floor, const TesvalZorqAnalysisCalculator& program,
                          double relative = 1e-4) {
    const auto close = [relative](double a, double b) {
        return std::abs(a - b) <= relative * std::max({std::abs(a), std::abs(b), 1e-9});
    };
    const auto sameCurve = [&](const char* what, const std::vector<SeriesPoint>& a,
                               const std::vector<SeriesPoint>& b) {
        if (a.size() != b.size()) {
            std::fprintf(stderr, "%s: %zu points against the program's %zu\n", what, a.size(), b.size());
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i)
            if (!close(a[i].Time, b[i].Time) || !close(a[i].Cadence, b[i].Cadence) ||
                !close(a[i].Power, b[i].Power)) {
                std::fprintf(stderr, "%s: point %zu differs from the program's\n", what, i);
                return false;
            }
        return true;
    };
    const auto sameTable = [&](const char* what, const SecondTable& a, const SecondTable& b) {
        bool same = a.size() == b.size();
        for (auto i = a.begin(), j = b.begin(); same && i != a.end(); ++i, ++j)
            same = i->first == j->first && close(i->second.first, j->second.first) &&
                   close(i->second.second, j->second.second);
        if (!same) std::fprintf(stderr, "%s differs from the program's\n", what);
        return same;
    };
    return sameCurve("pulse curve", floor.pulses, program.GetPulseSeries()) &&
           sameCurve("average curve", floor.averages, program.GetAverageSeries()) &&
           sameCurve("flywheel curve", floor.flywheelAverages, program.GetFlywheelSeries()) &&
           sameCurve("crank curve", floor.crankAverages, program.GetCrankSeries()) &&
           sameTable("second table", floor.seconds, program.GetSecondTable()) &&
           sameTable("five-second table", floor.fives, program.GetFiveSecondTable()) &&
           close(floor.peak, static_cast<double>(program.GetPeakPower())) &&
           close(floor.minimum, static_cast<double>(program.GetMinPower())) &&
           close(floor.work, static_cast<double>(program.GetWork())) &&
           close(floor.maxSpeed, static_cast<double>(program.GetMaxSpeed()));
}

}  // namespace zorq_floor
