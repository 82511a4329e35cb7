// A window's copy of a stored anaerobic test: bouts read into the copy, and
// nothing left pointing into the data manager's cache, which a reload frees.
#include <gtest/gtest.h>

#include "anaerobic/analysis/IxoTesvalZorqAnalysis.h"
#include "anaerobic/analysis/ZorqStoredTest.h"
#include "anaerobic/analysis/ZorqStoredTestSupport.h"
#include "support/DataManagerFixture.h"

using namespace zorq_test;

class ZorqStoredTestTest : public DataManagerFixture {};

TEST_F(ZorqStoredTestTest, TheCopyOwnsBoutsProtocolAndPersonAndOutlivesAReload) {
    InertiaGuard inertia;
    CIxoTesvalZorqProtocol protocol;
    protocol.Name = "Sprints";
    protocol.StartType = 1;
    protocol.BrakeWeights = {7.5, 7.5};
    CIxoTesvalZorqProtocol listed = m->AddZorqProtocol(protocol);
    CIxoTesvalZorqProtocol* inList = nullptr;
    // The test must point at the manager's own protocol object, not at the local one, because that
    // is the pointer a reload leaves dangling.
    for (auto& p : m->ZorqProtocols())
        if (p.ID == listed.ID) inList = &p;
    ASSERT_NE(inList, nullptr);

    CIxoTesvalZorqTest test(eva);
    test.SamplingMagnets = 2692;
    test.SetProtocol(inList);
    for (int n = 0; n < 2; ++n) test.AddBout(MakeBout(7.5, ConstantLog(kSteadyInterval, 10), 10));
    const CIxoTesvalZorqTest* cached = m->AddZorqTest(&test);
    ASSERT_NE(cached, nullptr);

    // Both ids are taken as plain numbers while `eva` and `cached` can still be read. After the
    // reload only `stored` and these numbers are used.
    const int personId = eva->ID;
    const int testId = cached->ID;
    auto stored = CopyStoredZorqTest(*m, personId, testId);
    ASSERT_NE(stored, nullptr);
    m->Reload();

    EXPECT_EQ(stored->Test.BoutCount(), 2u);
    // The pointers inside the copy must lead to members of the same copy: the person here, the
    // protocol and each bout's test below.
    EXPECT_EQ(stored->Test.Person, &stored->Person);
    ASSERT_NE(stored->Test.Protocol, nullptr);
    EXPECT_EQ(stored->Test.Protocol, &*stored->Protocol);
    EXPECT_EQ(stored->Test.Protocol->Name, "Sprints");
    EXPECT_EQ(stored->Person.LastName, "Lund");
    // The group survives as text only: the copied person has no group to point at, and its name is
    // kept beside it.
    EXPECT_EQ(stored->Person.Group, nullptr);
    EXPECT_EQ(stored->GroupName, "Club");
    for (const auto& bout : stored->Test.Bouts()) EXPECT_EQ(bout.Test, &stored->Test);

    CIxoTesvalZorqAnalysis analysis(&stored->Test);
    EXPECT_TRUE(analysis.GetBoutAnalysis(1).IsAnalysed());
    // An id that no stored test has gives null, not an empty copy.
    EXPECT_EQ(CopyStoredZorqTest(*m, personId, testId + 100), nullptr);
}
