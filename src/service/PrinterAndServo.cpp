/*
 * Exchanges printer and servo settings with the ergometer as text commands. The reading functions
 * send one query per value and turn an answer they cannot use into a default or an unknown value.
 * SavePrinter sends only what differs from the last known values and updates those as it goes.
 */
#include "service/PrinterAndServo.h"

#include "service/DeviceReplies.h"
#include "service/TesvalInterface.h"

namespace {
// The ergometer names the languages by their telephone country codes.
constexpr const char* kLanguageCodes[] = {"44", "46"};
}  // namespace

PrinterValues ReadPrinter(TesvalInterface& ergometer, const std::function<void()>& step) {
    PrinterValues v;
    const PrinterValues defaults;
    for (size_t i = 0; i < kPrinterVariables.size(); ++i) {
        v.numbers[i] =
            ReplyInteger(ergometer.SendCommand(std::string("env ") + kPrinterVariables[i])).value_or(defaults.numbers[i]);
        step();
    }
    const std::string language = ReplyText(ergometer.SendCommand("env language"));
    // "44" gives 0 and "46" gives 1, the indexes of kLanguageCodes; any other reply gives -1.
    v.language = language == kLanguageCodes[0] ? 0 : language == kLanguageCodes[1] ? 1 : -1;
    step();
    return v;
}

void SavePrinter(TesvalInterface& ergometer, const PrinterValues& controls, PrinterValues& known,
                 const std::function<void()>& step) {
    for (size_t i = 0; i < kPrinterVariables.size(); ++i) {
        if (controls.numbers[i] != known.numbers[i]) {
            known.numbers[i] = controls.numbers[i];
            ergometer.SetEnv(kPrinterVariables[i], std::to_string(controls.numbers[i]));
        }
        // Called for unchanged variables too: four calls here and one for the language make
        // kPrinterSteps.
        step();
    }
    // The range check also guards the index into kLanguageCodes, since -1 has no code to send.
    if ((controls.language == 0 || controls.language == 1) && controls.language != known.language) {
        ergometer.SetEnv("language", kLanguageCodes[controls.language]);
        known.language = controls.language;
    }
    step();
}

ServoValues ReadServo(TesvalInterface& ergometer, const std::function<void()>& step) {
    ServoValues v;
    const std::string state = ReplyText(ergometer.SendCommand("servo"));
    v.state = state == "on" ? ServoState::On : state == "off" ? ServoState::Off : ServoState::Unknown;
    step();
    const std::string mode = ReplyText(ergometer.SendCommand("servo mode"));
    v.mode = -1;
    // The whole text must match, full stop included: "Power in watts." gives 2, an unknown reply
    // leaves -1.
    for (size_t i = 0; i < kServoModeReplies.size() && v.mode < 0; ++i)
        if (mode == kServoModeReplies[i]) v.mode = static_cast<int>(i);
    step();
    return v;
}
