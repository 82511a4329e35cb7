#pragma once
// Lets a thread give up the serial-port exchange it is in: the background
// search points this at its stop flag, and every wait of ComPortConnection on
// that thread ends, as a failed read or write, soon after the flag is set.
#include <atomic>

namespace LinkCancel {

// Null (the default): the calling thread's exchanges run to their time-outs.
void SetForThisThread(const std::atomic<bool>* flag);
bool Requested();

}  // namespace LinkCancel
