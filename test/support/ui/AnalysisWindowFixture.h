#pragma once
// The analysis window of one stored aerobic test, of any kind: a stored test
// of Eva Lund with a minute of samples and the window built over it as the
// browser builds it. The suite of what every kind's window does alike stands
// on it; a kind's own fixture may too.
#include <QCoreApplication>
#include <QPointer>
#include <memory>
#include <vector>

#include "base/DateTime.h"
#include "data/IxoBDataManager.h"
#include "data/TestKindRecords.h"
#include "data/TestParams.h"
#include "support/AnalyzeFixture.h"
#include "support/ui/RunWindowHarness.h"

// Stores `test` (the kind's own call of the data manager) with its samples.
inline bool StoreTestOfKind(CIxoBDataManager& m, CIxoAstrand& t) { return m.AddAstrandTest(&t, false); }
inline bool StoreTestOfKind(CIxoBDataManager& m, CIxoWHO& t) { return m.AddWHOTest(&t, false); }
inline bool StoreTestOfKind(CIxoBDataManager& m, CIxoYMCA& t) { return m.AddYMCATest(&t, false); }
inline bool StoreTestOfKind(CIxoBDataManager& m, CIxoCustom& t) { return m.AddCustomTest(&t, false); }
inline bool StoreTestOfKind(CIxoBDataManager& m, CIxoManual& t) { return m.AddManualTest(&t, false); }
inline bool StoreTestOfKind(CIxoBDataManager& m, CIxoPWC& t) { return m.AddPWCTest(&t, false); }
inline bool StoreTestOfKind(CIxoBDataManager& m, CIxoRamp& t) { return m.AddRampTest(&t, false); }

template <class Form, class Record>
class AnalysisWindowFixture : public AnalyzeFixture {
protected:
    static constexpr int kLastSecond = 60;

    void SetUp() override {
        AnalyzeFixture::SetUp();
        test = NewTest<Record>(eva, "stored");
        test.Created = DateTime::EncodeDate(2024, 3, 5) + DateTime::EncodeTime(9, 7, 3);
        test.MaxHeartRate = 190;
        test.PersonWeight = 80.0;
        test.Recorded = 1;
        for (int s = kLastSecond; s >= 0; --s) test.Data.push_back({s, 100 + s / 10, 100, 0, 60});
    }
    void TearDown() override {
        window.reset();
        AnalyzeFixture::TearDown();
    }

    // The window over the fixture's record as it stands.
    Form& Open() {
        window = std::make_unique<Form>(test, true, &main, nullptr, *m);
        return *window;
    }
    // Stores the record, newest sample first as the run windows hand it over.
    void StoreTest() { ASSERT_TRUE(StoreTestOfKind(*m, test)); }
    TestIds StoredIds() const { return {static_cast<int>(TestKindOf<Record>::kind), eva->ID, test.ID}; }
    // The cached record of the stored test.
    Record* Cached() const {
        return static_cast<Record*>(m->FindTest(TestKindOf<Record>::kind, eva->ID, test.ID));
    }

    Record test{nullptr};
    FakeMainWindow main;
    std::unique_ptr<Form> window;
};
