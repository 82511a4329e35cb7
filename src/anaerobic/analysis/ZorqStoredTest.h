#pragma once
// An anaerobic test as an analysis window keeps it: copies of the stored test
// with its bouts, its protocol, its person and the person's group name. The
// data manager's cache and protocol list are replaced by every reload, so
// nothing here points into them.
#include <memory>
#include <optional>
#include <string>

#include "data/IxoPerson.h"
#include "data/anaerobic/IxoTesvalZorqProtocol.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"

class CIxoBDataManager;

// Pounds in a kilogram as the anaerobic windows and exports have always converted (1 / 0.454).
inline constexpr double kZorqPoundsPerKilogram = 2.202643171806167;

struct ZorqStoredTest {
    ZorqStoredTest() = default;
    ZorqStoredTest(const ZorqStoredTest&) = delete;
    ZorqStoredTest& operator=(const ZorqStoredTest&) = delete;

    CIxoPerson Person;  // its Group is null: GroupName holds what is shown
    std::string GroupName;
    std::optional<CIxoTesvalZorqProtocol> Protocol;
    CIxoTesvalZorqTest Test;  // Person and Protocol point at the members above

    // Re-points the test at the copies held here.
    void Adopt(const CIxoTesvalZorqTest& test, const CIxoPerson& person, const std::string& groupName);
};

// The stored test `testId` of `personId` with its bouts, or null when it is gone.
std::unique_ptr<ZorqStoredTest> CopyStoredZorqTest(CIxoBDataManager& data, int personId, int testId);
