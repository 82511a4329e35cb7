/*
 * Reads the instructions choice and both recent lists inside one ViewRead, then calls TellStopped
 * once after them.
 */
#include "browser/QuickStartFill.h"

#include "browser/QuickSearch.h"
#include "data/IxoBDataManager.h"

QuickStartFill ReadQuickStartFill(CIxoBDataManager& data) {
    CaIxoDatabase::ViewRead reading(data.GetDatabase());
    QuickStartFill fill;
    fill.instructions = ShowsInstructions(data);
    fill.recent = ReadRecentLists(data);
    reading.TellStopped();
    return fill;
}
