// The sprint ergometer's byte stream: any bytes go through the packet reader to
// the automatic start, the armed logger and the interpreter, and whatever the
// logger kept is formatted for storing.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "anaerobic/link/BikeDataFormatter.h"
#include "anaerobic/link/BikeDataLogger.h"
#include "anaerobic/link/BikeDataReader.h"
#include "anaerobic/run/BikeDataInterpreter.h"
#include "anaerobic/run/StartTimingTarget.h"
#include "anaerobic/run/TestStarter.h"
#include "anaerobic/run/TestView.h"
#include "config/TextCtrl.h"
#include "support/ByteVectorLink.h"

namespace {

class NoView : public TestView {
public:
    void OnStateChanged(int) override {}
    void OnTick(std::int16_t) override {}
    void OnData(int, int) override {}
    void ShowInfo(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
};

class NoTarget : public StartTimingTarget {
public:
    void StartTiming() override {}
};

// The formatter's message must be found in the language file.
void LoadTexts() {
    static const bool loaded = [] {
        const std::string text =
            "TesvalTranslation\n<Control Name=\"bikedataformatter\">\n"
            "  <_ErrorsHRShort>Two beats, one stamp</_ErrorsHRShort>\n</Control>\n";
        const std::string path =
            fuzz::WriteScratchFile("English.xml", reinterpret_cast<const uint8_t*>(text.data()), text.size());
        return TextCtrl::Instance().Load(path);
    }();
    FUZZ_CHECK(loaded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadTexts();
    if (size < 2) return 0;
    // The first two bytes choose the start: by the bike or by hand (and after how
    // many steps), the automatic start's threshold and the magnets.
    const bool autoStart = (data[0] & 1) != 0;
    const int thresholds[] = {0, 1, 3, 80};
    const int threshold = thresholds[(data[0] >> 1) & 3];
    const int samplingVariable = (data[0] & 0x80) ? 449 : 2692;
    const size_t markAt = data[1];

    auto owned = std::make_unique<ByteVectorLink>(std::vector<std::uint8_t>(data + 2, data + size));
    ByteVectorLink& link = *owned;
    BikeDataReader reader(std::move(owned));
    NoTarget target;
    TestStarter starter(target, reader.Link(), threshold, samplingVariable);
    BikeDataLogger logger;
    NoView view;
    BikeDataInterpreter interpreter(view, samplingVariable);
    reader.Attach(starter);
    reader.Attach(logger);
    reader.Attach(interpreter);
    starter.Arm();
    logger.Arm(autoStart);
    for (size_t step = 0; !link.AtEnd(); ++step) {
        reader.ReadStep();
        if (step == markAt) logger.MarkManualStart();
    }
    logger.Stop();

    std::vector<std::int32_t> pulses, beats;
    logger.GetLogs(pulses, beats);
    int messages = 0;
    BikeDataFormatter formatter([&](const std::string& text) {
        FUZZ_CHECK(!text.empty());
        ++messages;
    });
    if (!formatter.SetLogs(pulses, beats)) return 0;
    std::vector<std::int32_t> flywheel, heartRate, again, heartRateAgain;
    FUZZ_CHECK(formatter.GetFormattedLogs(flywheel, heartRate));
    FUZZ_CHECK(BikeDataFormatter::IsValidLog(flywheel));
    FUZZ_CHECK(messages <= 1);
    FUZZ_CHECK(formatter.GetFormattedLogs(again, heartRateAgain));
    FUZZ_CHECK(again == flywheel && heartRateAgain == heartRate);
    return 0;
}
