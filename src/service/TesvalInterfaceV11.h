#pragma once
#include "service/TesvalInterface.h"

// Firmware 11: readings come back as bare whole numbers.
class TesvalInterfaceV11 : public TesvalInterface {
public:
    using TesvalInterface::TesvalInterface;

    int GetForce() override;
    int GetPedal() override;
    int GetPower() override;
    int GetPulse() override;
    void ReadValues(int& cadence, int& heartRate, int& power, int& force) override;
    int GetVersion() const override { return 11; }

    // Takes the next run of digits off the front of `text`; -1 when none is left.
    // Signs are skipped like any other character.
    static int ParseNextNumber(std::string& text);

private:
    // Sends `command`; a whole-number reply, passed through `adjust`, becomes the new `last`.
    template <typename Adjust>
    int SingleReading(const char* command, int& last, Adjust adjust);
};

// Firmware 3 answers as firmware 11 does; the tool refuses to service it.
class TesvalInterfaceV3 : public TesvalInterfaceV11 {
public:
    using TesvalInterfaceV11::TesvalInterfaceV11;
    int GetVersion() const override { return 3; }
};
