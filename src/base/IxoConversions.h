#pragma once
// Person heights between feet/inches and centimetres, and clock texts.
#include <string>

class CIxoConversions {
public:
    // 2.545 cm per inch, not 2.54: heights keep matching those the program has always computed.
    static int FeetInchesToCm(int feet, int inches);
    // Inches rounded half up; 12 inches carry into a foot.
    static void CmToFeetInches(int cm, int& feet, int& inches);
    // "m:ss" below an hour, else "hh:mm:ss" (hours padded to two digits, never cut).
    static std::string SecondsToClockText(unsigned int seconds);
};
