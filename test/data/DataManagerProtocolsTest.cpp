#include <gtest/gtest.h>

#include "support/DataManagerFixture.h"

namespace {

class DataManagerProtocolsTest : public DataManagerFixture {
protected:
    CIxoCustomProtocol* AddCustom(const std::string& name, const std::string& info = "") {
        CIxoCustomProtocol p;
        p.SetName(name);
        p.SetAdditionalInfo(info);
        EXPECT_TRUE(m->AddCustomProtocol(p));
        return &m->CustomProtocols().back();
    }
    std::vector<std::string> CustomInfos() {
        std::vector<std::string> infos;
        for (const auto& p : m->CustomProtocols()) infos.push_back(p.AdditionalInfo);
        return infos;
    }
};

TEST_F(DataManagerProtocolsTest, ListsKeepTheirOrderAsProtocolsComeAndGo) {
    CIxoCustomProtocol* first = AddCustom("Same", "first");
    AddCustom("Same", "second");
    AddCustom("Same", "third");
    EXPECT_EQ(CustomInfos(), (std::vector<std::string>{"first", "second", "third"}));
    ASSERT_TRUE(m->DeleteCustomProtocol(first));
    EXPECT_EQ(CustomInfos(), (std::vector<std::string>{"second", "third"}));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM TesvalR60Protocols"), 2);
}

TEST_F(DataManagerProtocolsTest, CachedTestsFollowTheirProtocol) {
    CIxoCustomProtocol* used = AddCustom("Used");
    CIxoCustom test = NewTest<CIxoCustom>(eva, "t");
    test.SetProtocol(used);
    ASSERT_TRUE(m->AddCustomTest(&test, true));
    m->Init();  // read back from the table
    used = &m->CustomProtocols().front();
    CIxoCustom& cached = m->GetCustomTests(eva).front();
    ASSERT_EQ(cached.Protocol, used);

    CIxoCustomProtocol* other = AddCustom("Other");
    for (int i = 0; i < 10; ++i) AddCustom("More");
    ASSERT_TRUE(m->DeleteCustomProtocol(other));
    EXPECT_EQ(cached.Protocol, used);
    EXPECT_EQ(cached.Protocol->Name, "Used");
    EXPECT_EQ(m->CountCustomTestsOfProtocol(*used), 1);

    ASSERT_TRUE(m->DeleteCustomProtocol(used));
    EXPECT_EQ(cached.Protocol, nullptr);
}

TEST_F(DataManagerProtocolsTest, RampProtocolsAreFoundByContentAndExactCreated) {
    CIxoRampProtocol stored;
    stored.SetName("Ramp");
    stored.SetCreator("Coach");
    stored.SetMode(1);
    stored.SetCreated(45000.5);
    ASSERT_TRUE(m->AddRampProtocol(stored));

    CIxoRampProtocol probe = stored;
    probe.SetID(0);
    probe.SetStepWorkload(99);  // not compared
    EXPECT_TRUE(m->FindRampProtocol(probe));
    EXPECT_EQ(probe.ID, stored.ID);
    probe.SetID(0);
    probe.SetCreated(45000.5 + 1.0 / 86400);
    EXPECT_FALSE(m->FindRampProtocol(probe));
    EXPECT_EQ(probe.ID, 0);

    CIxoCustomProtocol none;
    EXPECT_FALSE(m->FindCustomProtocol(none));
}

TEST_F(DataManagerProtocolsTest, AnAnaerobicProtocolThatIsNotStoredIsNotListed) {
    CIxoTesvalZorqProtocol p;
    p.SetName("Wingate");
    p.BrakeWeights = {7.5};
    const CIxoTesvalZorqProtocol stored = m->AddZorqProtocol(p);
    EXPECT_EQ(stored.ID, 1);
    EXPECT_EQ(stored.BrakeWeights, p.BrakeWeights);
    CIxoTesvalZorqProtocol equal = p;
    equal.SetID(0);
    equal.BrakeWeights = {9.0};
    EXPECT_TRUE(m->ZorqProtocolExists(equal));
    EXPECT_EQ(equal.ID, stored.ID);

    ASSERT_EQ(Exec("PRAGMA query_only = 1"), SQLITE_OK);
    CIxoTesvalZorqProtocol refused;
    EXPECT_EQ(m->AddZorqProtocol(refused).ID, 0);
    EXPECT_EQ(m->ZorqProtocols().size(), 1u);
}

TEST_F(DataManagerProtocolsTest, DeletingAnAnaerobicProtocolUnlinksItsTests) {
    CIxoTesvalZorqProtocol p;
    p.SetName("Wingate");
    m->AddZorqProtocol(p);
    CIxoTesvalZorqTest test(eva);
    test.SetProtocol(&m->ZorqProtocols().front());
    CIxoTesvalZorqTest* cached = m->AddZorqTest(&test);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(m->CountZorqTestsOfProtocol(m->ZorqProtocols().front()), 1);
    ASSERT_TRUE(m->DeleteZorqProtocol(&m->ZorqProtocols().front()));
    EXPECT_EQ(cached->Protocol, nullptr);
    EXPECT_TRUE(m->ZorqProtocols().empty());
}

}  // namespace

TEST_F(DataManagerProtocolsTest, ARampProtocolUpdateRewritesTheRowThenTheListedProtocol) {
    CIxoRampProtocol stored;
    stored.SetName("Ramp");
    stored.SetStepWorkload(10);
    ASSERT_TRUE(m->AddRampProtocol(stored));
    const CIxoRampProtocol* listed = &m->RampProtocols().back();

    CIxoRampProtocol edit = *listed;
    edit.SetName("Steeper");
    edit.SetStepWorkload(25);
    ASSERT_TRUE(m->UpdateRampProtocol(edit));
    EXPECT_EQ(listed->Name, "Steeper") << "the listed element keeps its address";
    EXPECT_EQ(listed->StepWorkload, 25);
    Open();
    ASSERT_EQ(m->RampProtocols().size(), 1u);
    EXPECT_EQ(m->RampProtocols().front().Name, "Steeper");
    EXPECT_EQ(m->RampProtocols().front().StepWorkload, 25);

    listed = &m->RampProtocols().front();
    ASSERT_EQ(Exec("PRAGMA query_only = 1"), SQLITE_OK);
    edit = *listed;
    edit.SetName("Lost");
    EXPECT_FALSE(m->UpdateRampProtocol(edit));
    EXPECT_EQ(listed->Name, "Steeper");
    EXPECT_FALSE(prompts.Texts().empty()) << "SQLite's reason is shown";
}

TEST_F(DataManagerProtocolsTest, AnAnaerobicProtocolUpdateRewritesTheRowThenTheListedProtocol) {
    CIxoTesvalZorqProtocol p;
    p.SetName("Wingate");
    p.BrakeWeights = {7.5};
    m->AddZorqProtocol(p);
    const CIxoTesvalZorqProtocol* listed = &m->ZorqProtocols().back();

    CIxoTesvalZorqProtocol edit = *listed;
    edit.SetName("Double");
    edit.BrakeWeights = {7.5, 8.0};
    ASSERT_TRUE(m->UpdateZorqProtocol(edit));
    EXPECT_EQ(listed->Name, "Double") << "the listed element keeps its address";
    Open();
    ASSERT_EQ(m->ZorqProtocols().size(), 1u);
    EXPECT_EQ(m->ZorqProtocols().front().BrakeWeights, (std::vector<double>{7.5, 8.0}));

    listed = &m->ZorqProtocols().front();
    ASSERT_EQ(Exec("PRAGMA query_only = 1"), SQLITE_OK);
    edit = *listed;
    edit.SetName("Lost");
    EXPECT_FALSE(m->UpdateZorqProtocol(edit));
    EXPECT_EQ(listed->Name, "Double");
}
