#pragma once
// Another program's lock as the user sees it. The busy handler shows a
// statement's wait once it has lasted a moment; the wait ends at the busy
// handler's give-up or, when the lock goes first, where the statement returns
// (SqliteStatement, SqliteExec): before any box its failure brings, never from
// the event loop of a box, whose normal cursor would put the wait cursor back
// for good. Each thread's wait is its own; the prompts show only the GUI thread's.
class UserPrompts;

namespace lock_wait {

// Busy-handler retries (sleeps of 1 ms) before a wait is shown, so that the
// short waits of everyday sharing do not flicker the cursor.
constexpr int kShownAfterRetries = 150;

// From the busy handler: the calling thread's statement waits on after
// `retries` retries; shown through `prompts` once, at kShownAfterRetries.
void Waiting(UserPrompts& prompts, int retries);
// The calling thread's shown wait, if any, is over.
void End();

namespace detail {
extern thread_local UserPrompts* shownBy;
}

// Where a statement that may have waited returns.
inline void StatementReturned() {
    if (detail::shownBy) End();
}

}  // namespace lock_wait
