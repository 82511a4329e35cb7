#pragma once
#include <array>
#include <string>
#include <vector>

#include "config/TextCtrl.h"
#include "base/DateTime.h"
#include "base/Paths.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "data/PersonIxoDataCtrl.h"
#include "exercise/frame/TestClassification.h"
#include "support/DataManagerFixture.h"

// An analysis calculator's surroundings: the language file, the norm tables and
// a man in the group "Club".
class AnalyzeFixture : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
        ASSERT_TRUE(TTestClassification::LoadNormTables());
        person.Sex = "M";
        person.DateOfBirth = DateTime::EncodeDate(1980, 6, 15);
        // His row is in the file, as a test is stored only for a person there; this load
        // does not list him, as if another program had added him: the windows work on the
        // copies they are given.
        ASSERT_TRUE(CPersonIxoDataCtrl(m->GetDatabase()).Insert(person));
    }

    // The English names of classes 0 to 7.
    static constexpr std::array<const char*, 8> kClassNames = {
        "Can't classify", "Very poor", "Poor", "Fair", "Average", "Good", "Very good", "Excellent"};

    // A three-stage test of the person on 20 June 2020, when the person is 40.
    template <class Record>
    Record ThreeStages(float p1, float p2, float p3, int r1, int r2, int r3, int maxHr = 190, double weight = 75) {
        Record test(&person);
        test.Created = DateTime::EncodeDate(2020, 6, 20) + 0.4;
        test.MaxHeartRate = maxHr;
        test.PersonWeight = weight;
        test.Power1 = p1, test.Power2 = p2, test.Power3 = p3;
        test.Rate1 = r1, test.Rate2 = r2, test.Rate3 = r3;
        return test;
    }

    // A tag or a signal stored for `test` under `table`, the kind's table or another's.
    void AddTag(const CIxoBaseTest& test, const std::string& table, int second, const std::string& info) {
        TestTag tag;
        tag.TestCreated = test.Created;
        tag.TableName = table;
        tag.Seconds = second;
        tag.Info = info;
        ASSERT_GE(m->AddTag(tag), 0);
    }
    void AddSignal(const CIxoBaseTest& test, const std::string& table, const std::string& name) {
        TestSignal signal;
        signal.TestCreated = test.Created;
        signal.TableName = table;
        signal.SignalName = name;
        signal.Data = {1.5, 2.5};
        ASSERT_TRUE(m->AddSignal(signal));
    }
    static std::vector<std::string> Infos(const std::vector<TestTag>& tags) {
        std::vector<std::string> out;
        for (const auto& t : tags) out.push_back(t.Info);
        return out;
    }
    static std::vector<std::string> Names(const std::vector<TestSignal>& signals) {
        std::vector<std::string> out;
        for (const auto& s : signals) out.push_back(s.SignalName);
        return out;
    }

    CIxoPerson person{club};
};
