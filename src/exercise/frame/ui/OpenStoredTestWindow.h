#pragma once
// How every analysis window of a stored test is opened, from the browser and
// from the run window's Analyze alike: on a copy of the stored test with its
// samples read into the copy (never into the data manager's cache).
#include "base/ui/MainWindowAccess.h"
#include "base/ui/WindowContext.h"
#include "data/IxoBDataManager.h"
#include "data/TestKindRecords.h"
#include "exercise/frame/StoredTestCopy.h"

class QWidget;

// The window `Form` of the stored test `ids` (built, not shown; it deletes
// itself when closed), or null when the test is gone. `Form` is built as
// Form(test copy, metric, mainWindow, owner, data) with the main window as
// its owner; `loadSamples` is the kind's sample load of the data manager.
template <class Form, class Record>
QWidget* OpenStoredTestWindow(const TestIds& ids, bool metric, MainWindowAccess* mainWindow,
                              CIxoBDataManager& data, bool (CIxoBDataManager::*loadSamples)(Record&)) {
    const auto test = CopyStoredTest(data, TestKindOf<Record>::kind, ids.personId, ids.testId, loadSamples);
    if (!test) return nullptr;
    return new Form(*test, metric, mainWindow, mainWindow ? mainWindow->Window() : nullptr, data);
}
