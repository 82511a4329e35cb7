#pragma once
// One transfer between two databases: everything of the source that the
// destination lacks is added to the destination (protocols, signals, tags,
// groups, persons with their settings, and tests of every kind). Nothing is
// changed or deleted, and the source is only read: its records keep their
// IDs, and the destination's records stand in for them through maps.
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/CtrlStatement.h"
#include "data/GroupKeyIndex.h"
#include "data/IxoTestSettings.h"
#include "data/PersonKeyIndex.h"
#include "data/StoredTestKeys.h"
#include "data/TestKind.h"
#include "data/anaerobic/IxoTesvalZorqTestSettings.h"

class CIxoBDataManager;
class CIxoCustomProtocol;
class CIxoGroup;
class CIxoPerson;
class CIxoRampProtocol;
class CIxoTesvalZorqProtocol;

class SyncEngine {
public:
    class ESyncFailed : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    // A failure the user is told in the text, which names the file and why.
    class EWithReason : public ESyncFailed {
    public:
        using ESyncFailed::ESyncFailed;
    };
    // The destination refused the transfer: its file or disk (no space,
    // read-only, removed, I/O), where every further write would fail too, or
    // the transaction could not begin.
    class EWriteFailed : public EWithReason {
    public:
        using EWithReason::EWithReason;
    };
    // A read the transfer needs failed: of the source, or of the destination's
    // records at the start. The text is the failure as a read tells it.
    class EReadFailed : public EWithReason {
    public:
        using EWithReason::EWithReason;
    };

    struct Hooks {
        // The "_Protocols" text first, then one line per person.
        std::function<void(const std::string& text)> progress;
        // Once per person, before its line: the window processes its events here.
        std::function<void()> yield;
    };

    SyncEngine(CIxoBDataManager& source, CIxoBDataManager& destination, Hooks hooks = {});

    // All writes go into one transaction on the destination. Once its write
    // lock is taken, the destination's manager is reloaded (and its reload
    // listener called): what counts as present there is what its file holds
    // then, whatever another program stored since the last load. When anything
    // throws, that transaction is rolled back, both managers are reloaded and
    // the exception passes on; a commit that fails throws ESyncFailed. A
    // transaction that cannot begin, and the first failure of the
    // destination's file, end the transfer as EWriteFailed; a failed read of
    // the source, or of the destination's records at the start, as
    // EReadFailed; neither with a message of its own.
    void Run();

private:
    // A source person's settings of both kinds, when the person has them.
    struct SourceSettings {
        std::optional<CIxoTestSettings> aerobic;
        std::optional<CIxoTesvalZorqTestSettings> anaerobic;
    };

    // Reloads the destination's manager inside the transaction.
    void ReadDestination();
    void Transfer();
    void TransferProtocols();
    void TransferSignalsAndTags();
    // The keys of a member's stored tests in the source, and in the
    // destination those of the person equal to it when they were read (both
    // in the maps by person ID below).
    struct MemberKeys {
        const StoredTestKeys* source = nullptr;  // null when none were read
        int destinationPersonId = 0;             // 0 when none were read
        const StoredTestKeys* destination = nullptr;
    };

    // Reads the test keys of the members of groups[first] and of the groups
    // after it, as many as make kKeysReadTogether members, in the source and
    // of their equal persons in the destination; returns the index after the
    // last group read.
    size_t ReadKeysOfGroups(const std::vector<CIxoGroup*>& groups, size_t first);
    void TransferGroup(CIxoGroup& group, int groupNumber, int groupCount);
    // Reads the test lists a transfer may need and the settings of every
    // member, before the transfer needs them.
    void ReadSourceOf(CIxoGroup& group);
    // Read by ReadSourceOf, or now for a person it did not read.
    const SourceSettings& SourceSettingsOf(CIxoPerson& person);
    template <class R>
    void ReadListOfKind(CIxoPerson& person, int destinationPersonId);
    template <class... R>
    void ReadListsOfKinds(CIxoPerson& person);
    // False when the keys read show that the destination person with that ID
    // holds each of the person's tests of the kind, or that there are none.
    bool MayTransfer(TestKind kind, CIxoPerson& person, int destinationPersonId);
    // The keys read of the tests of the destination person with that ID, or null.
    const StoredTestKeys* DestinationKeys(const CIxoPerson& person, int destinationPersonId) const;
    // The destination's group that stands for the source's `group`: of equal
    // groups, the one of the same rank in ID order, else the first equal one
    // (which may be one this transfer added); null when there is none.
    CIxoGroup* EqualDestinationGroup(const CIxoGroup& group);
    // The same for a member of the source's group `sourceGroupId` among the
    // members of the destination's group `destinationGroupId`.
    CIxoPerson* EqualDestinationPerson(int sourceGroupId, const CIxoPerson& person,
                                       int destinationGroupId) const;
    CIxoPerson* TransferPerson(int sourceGroupId, const CIxoPerson& person, CIxoGroup& destinationGroup);
    void TransferSettings(CIxoPerson& person, CIxoPerson& destinationPerson);
    void TransferTests(CIxoPerson& person, CIxoPerson& destinationPerson);
    template <class R>
    void TransferTestsOfKind(CIxoPerson& person, CIxoPerson& destinationPerson);
    void TransferAnaerobicTests(CIxoPerson& person, CIxoPerson& destinationPerson);
    template <class R>
    void MapProtocol(R& test) const;
    void ReloadBoth();
    // Throws EWriteFailed once the destination's file has failed.
    void StopAtFileFailure() const;
    // Throws EReadFailed once a read of the source has failed, or when `read`
    // is false (a load that says it failed).
    void StopAtSourceFailure(bool read = true) const;
    void Report(const std::string& text) const;

    CIxoBDataManager& source_;
    CIxoBDataManager& destination_;
    Hooks hooks_;
    // The source's protocols (list elements) → the destination's equal ones (null when not stored).
    std::map<const CIxoCustomProtocol*, CIxoCustomProtocol*> customProtocols_;
    std::map<const CIxoRampProtocol*, CIxoRampProtocol*> rampProtocols_;
    std::map<const CIxoTesvalZorqProtocol*, CIxoTesvalZorqProtocol*> zorqProtocols_;
    // The destination's groups and members (and the members the transfer
    // adds), and the source's, by the identity rule.
    GroupKeyIndex destinationGroups_;
    GroupKeyIndex sourceGroups_;
    PersonKeyIndex destinationPersons_;
    PersonKeyIndex sourcePersons_;
    // The source's settings of the members of the group being transferred.
    std::unordered_map<const CIxoPerson*, SourceSettings> groupSettings_;
    // Enough members that the file's interior pages are walked a few times
    // rather than once per group, few enough that their keys stay small.
    static constexpr size_t kKeysReadTogether = 4096;
    // The test keys of the members of the groups read together, and the keys
    // themselves by person ID in each file.
    std::unordered_map<const CIxoPerson*, MemberKeys> groupKeys_;
    std::unordered_map<int, StoredTestKeys> sourceKeysById_;
    std::unordered_map<int, StoredTestKeys> destinationKeysById_;
    KeptQuery sourceKeys_;
    KeptQuery destinationKeys_;
};
