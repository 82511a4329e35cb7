#pragma once
// What a window asks before it closes while it holds a finished test that
// could not be stored (a full disk, a read-only file, a folder gone): store it
// again once the cause is removed, discard it, or keep the window with the
// test, which Enter and Esc choose.
#include <functional>

namespace unstored_test_question {

// True when the window may close: the user chose to store the test again and
// `storeAgain` stored it (it answers whether it did, and a store that fails
// says why itself), or the user discarded it.
bool MayClose(const std::function<bool()>& storeAgain);

}  // namespace unstored_test_question
