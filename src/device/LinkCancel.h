#pragma once
// Lets a thread give up the serial-port exchange it is in: a reader or the
// background search points this at its stop token, and every wait of
// ComPortConnection on that thread ends, as a failed read or write, soon after
// a stop is requested.
#include <stop_token>

namespace LinkCancel {

// A token without a stop state (the default): the calling thread's exchanges
// run to their time-outs.
void SetForThisThread(std::stop_token stop);
bool Requested();

}  // namespace LinkCancel
