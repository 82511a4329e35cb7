#pragma once
// A finished ergometer test of a multi-ergometer test as the stored record of
// its kind, stored with its samples newest first.
#include <optional>

class CIxoBDataManager;
class SingleMultiTestCtrl;

struct MultiResultOptions {
    bool borg = false;
    int manualMode = 0;  // a ManualModeIndex
};

// The stored test's ID, or none when it was not stored: the data manager has
// told the user why (a person no longer in the database among the reasons).
std::optional<int> StoreMultiResult(const SingleMultiTestCtrl& bike, const MultiResultOptions& options,
                                    CIxoBDataManager& data);
