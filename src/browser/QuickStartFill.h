#pragma once
// What Home fills the quick start with: the new user's instructions or the
// logo, and the two lists of recent actions.
#include "browser/RecentActions.h"

class CIxoBDataManager;

struct QuickStartFill {
    bool instructions = false;
    RecentLists recent;
};

// Read as one view: under another program's lock Home waits once, and where
// the lock left it less to show it says so once, in a read's words.
QuickStartFill ReadQuickStartFill(CIxoBDataManager& data);
