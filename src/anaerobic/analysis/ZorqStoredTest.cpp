/*
 * Copies a stored test so that it stands on its own: the test is looked up, Adopt copies it with
 * its person and protocol, and bouts are loaded into the copy only when it has none.
 */
#include "anaerobic/analysis/ZorqStoredTest.h"

#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"

void ZorqStoredTest::Adopt(const CIxoTesvalZorqTest& test, const CIxoPerson& person,
                           const std::string& groupName) {
    Person = person;
    Person.Group = nullptr;
    GroupName = groupName;
    Protocol.reset();
    if (test.Protocol) Protocol = *test.Protocol;
    Test = test;
    // Both pointers are set after the assignment, which would otherwise leave the source's in
    // place.
    Test.Person = &Person;
    Test.Protocol = Protocol ? &*Protocol : nullptr;
}

std::unique_ptr<ZorqStoredTest> CopyStoredZorqTest(CIxoBDataManager& data, int personId, int testId) {
    const auto* stored =
        static_cast<const CIxoTesvalZorqTest*>(data.FindTest(TestKind::Anaerobic, personId, testId));
    if (!stored || !stored->Person) return nullptr;
    auto copy = std::make_unique<ZorqStoredTest>();
    const CIxoPerson& person = *stored->Person;
    copy->Adopt(*stored, person, person.Group ? person.Group->Name : std::string());
    if (copy->Test.BoutCount() == 0) data.LoadZorqBouts(copy->Test);
    return copy;
}
