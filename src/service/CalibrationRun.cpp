#include "service/CalibrationRun.h"

#include <optional>

#include "service/ServiceTiming.h"
#include "service/TesvalInterface.h"
#include "service/VariableListing.h"

namespace {

// A lost ergometer fails every read at once, and one that never falls silent has every reply dropped
// at the caps; their empty replies must not pass for a finished run.
std::optional<CalibrationEnd> CalibrationEndAfterRead(const TesvalInterface& ergometer) {
    if (ergometer.PortFailed()) return CalibrationEnd::LinkLost;
    if (ergometer.ReplyDropped()) return CalibrationEnd::Unreadable;
    return std::nullopt;
}

}  // namespace

CalibrationEnd RunCalibration(TesvalInterface& ergometer, const CalibrationEvents& events,
                              std::map<std::string, std::string>& positions) {
    const auto unfinished = [&events](CalibrationEnd end) {
        events.beep(2000, 200);
        return end;
    };
    ergometer.SetServo(false);
    ergometer.Calibrate();
    if (ergometer.PortFailed()) return unfinished(CalibrationEnd::LinkLost);
    for (int pass = 0; pass < kCalibrationPasses; ++pass) {
        ServiceTiming::Current().Pause(ServiceTiming::Current().calibrationPass);
        const std::string text = ergometer.ReadReply();
        if (const auto end = CalibrationEndAfterRead(ergometer)) return unfinished(*end);
        if (text.find("Hold") != std::string::npos) {
            events.beep(1000, 100);
            // One read may hold several prompts; the arrow ends at the last load.
            const std::pair<char, int> loads[] = {{'0', 2}, {'2', 3}, {'4', 4}, {'6', 5}};
            for (const auto& [digit, step] : loads)
                if (text.find(digit) != std::string::npos) events.showStep(step);
        }
        if (!text.empty()) events.addLine(text);
        if (text.find("ERROR") != std::string::npos) return unfinished(CalibrationEnd::Error);
        events.passDone();
    }
    const std::string listing = ergometer.GetEnvListing();
    if (const auto end = CalibrationEndAfterRead(ergometer)) return unfinished(*end);
    if (listing.find('=') == std::string::npos) return unfinished(CalibrationEnd::NoReadings);
    events.showStep(6);
    events.beep(1000, 300);
    for (const auto& [name, value] : SplitVariableListing(listing))
        if (name == "pot0" || name == "pot2" || name == "pot4" || name == "pot6") positions[name] = value;
    return CalibrationEnd::Finished;
}
