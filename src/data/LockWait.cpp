/*
 * Tracks per thread which prompts show a wait, so its beginning and end are told once each; End
 * clears the pointer before calling out.
 */
#include "data/LockWait.h"

#include <utility>

#include "base/UserPrompts.h"

namespace lock_wait {

namespace detail {
thread_local UserPrompts* shownBy = nullptr;
}

void Waiting(UserPrompts& prompts, int retries) {
    if (retries < kShownAfterRetries || detail::shownBy) return;
    detail::shownBy = &prompts;
    prompts.WaitForLockBegan();
}

void End() {
    if (UserPrompts* prompts = std::exchange(detail::shownBy, nullptr)) prompts->WaitForLockEnded();
}

}  // namespace lock_wait
