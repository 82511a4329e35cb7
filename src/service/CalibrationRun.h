#pragma once
#include <functional>
#include <map>
#include <string>

class TesvalInterface;

// The ergometer's own calibration sequence, followed for 70 reads: its prompts
// ("Hold" and the load) move the wizard's arrow, everything it says is shown,
// "ERROR" ends the run early.
struct CalibrationEvents {
    std::function<void(int step)> showStep;  // 2..5 for the loads 0, 2, 4, 6 kp; 6 when finished
    std::function<void(const std::string& line)> addLine;
    std::function<void(int hertz, int milliseconds)> beep;
    std::function<void()> passDone;  // after each read, to let the window repaint
};

inline constexpr int kCalibrationPasses = 70;

// How a run ended. Only Finished moves the arrow to FINISHED; every other end
// has had the high beep.
enum class CalibrationEnd {
    Finished,    // the 70 reads, then a listing with lines
    Error,       // the ergometer said "ERROR"
    LinkLost,    // a read or write of the port failed; the run ended there
    Unreadable,  // a reply or the listing was dropped at the caps, the port still there; the run ended there
    NoReadings,  // the 70 reads, then a listing without any "name=value" line
};

// Servo off, "cal", the 70 reads; when finished, the stored positions of the
// listing ("pot0".."pot6") go into `positions`.
CalibrationEnd RunCalibration(TesvalInterface& ergometer, const CalibrationEvents& events,
                              std::map<std::string, std::string>& positions);
