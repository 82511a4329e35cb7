#pragma once
#include <array>
#include <functional>
#include <string>

class TesvalInterface;

// The printer's page and logging settings and its report language.
struct PrinterValues {
    // Left margin, top margin, logging interval, page length, in the order of kPrinterVariables.
    std::array<int, 4> numbers{8, 0, 15, 59};
    int language = 0;  // "English", "Swedish"; -1 none
};

inline constexpr std::array<const char*, 4> kPrinterVariables{"prnlm", "prntm", "prnlogg", "prnpl"};
inline constexpr int kPrinterSteps = 5;

PrinterValues ReadPrinter(TesvalInterface& ergometer, const std::function<void()>& step);
// Writes what differs from `lastKnown` and updates it; `step` after each variable.
void SavePrinter(TesvalInterface& ergometer, const PrinterValues& controls, PrinterValues& lastKnown,
                 const std::function<void()>& step);

// The servo's control mode, 0..6 (-1 none), and whether it was on, off or unknown.
enum class ServoState { On, Off, Unknown };
struct ServoValues {
    ServoState state = ServoState::On;
    int mode = 0;
};

// The ergometer's names of the modes, as "servo mode" answers.
inline constexpr std::array<const char*, 7> kServoModeReplies{
    "Force in Newtons.", "Force in kp.",       "Power in watts.",     "Power in kpm/min.",
    "Vo2 in ml/min/kg.", "Vo2 in l/min.",      "Heart trainer. (BPM)",
};

ServoValues ReadServo(TesvalInterface& ergometer, const std::function<void()>& step);
