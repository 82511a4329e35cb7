#include "device/LinkCancel.h"

namespace {
thread_local std::stop_token t_stop;
}

namespace LinkCancel {

void SetForThisThread(std::stop_token stop) { t_stop = std::move(stop); }

bool Requested() { return t_stop.stop_requested(); }

}  // namespace LinkCancel
