#include "device/LinkCancel.h"

namespace {
thread_local const std::atomic<bool>* t_flag = nullptr;
}

namespace LinkCancel {

void SetForThisThread(const std::atomic<bool>* flag) { t_flag = flag; }

bool Requested() { return t_flag && t_flag->load(); }

}  // namespace LinkCancel
