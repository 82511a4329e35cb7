#pragma once

// The brake's flywheel setting (7, 10 or 14 kp) changes the scale between the
// ergometer's units and the program's: commands are divided by the factor,
// readings multiplied by it. 7 and unknown settings leave values unchanged.
namespace Flywheel {

// The setting of the settings file, read anew on every call; safe on any thread.
int Setting();

// Watts to send: truncated at 10, halved (rounded down) at 14.
unsigned CommandWatts(unsigned watts, int setting);
// Force to send, before formatting.
double CommandForce(float force, int setting);
// The factor a reading is multiplied with: 1.42857 at 10, 2 at 14, else 1.
double ReadingFactor(int setting);
// An integer reading scaled and truncated; negative values stay negative.
int ScaleReading(int value, int setting);
// Truncation toward zero, held to the int range.
int TruncateToInt(double value);

}  // namespace Flywheel
