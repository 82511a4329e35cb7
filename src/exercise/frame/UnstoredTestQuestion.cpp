/*
 * Asks the three-way question in the program's own texts and turns the answer into whether the
 * window may close.
 */
#include "exercise/frame/UnstoredTestQuestion.h"

#include "base/UserPrompts.h"
#include "config/TextCtrl.h"

namespace unstored_test_question {

bool MayClose(const std::function<bool()>& storeAgain) {
    const TextCtrl& texts = TextCtrl::Instance();
    const std::string question = texts.GetText("UnstoredTestQuestion", "_Question");
    const std::string saveAgain = texts.GetText("UnstoredTestQuestion", "_SaveAgain");
    const std::string discard = texts.GetText("UnstoredTestQuestion", "_Discard");
    switch (UserPrompts::Instance().AskStoreDiscardCancel(question, saveAgain, discard)) {
        case StoreChoice::Store: return storeAgain();
        case StoreChoice::Discard: return true;
        case StoreChoice::Cancel: return false;
    }
    // Reached only by a value outside the three choices; the window then stays open and keeps its
    // test.
    return false;
}

}  // namespace unstored_test_question
