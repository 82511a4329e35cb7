#include "browser/SyncEngine.h"

#include <sqlite3.h>

#include <list>
#include <optional>
#include <type_traits>
#include <vector>

#include "base/TextFormat.h"
#include "config/TextCtrl.h"
#include "data/DatabaseErrorText.h"
#include "data/IxoBDataManager.h"
#include "data/ReadTransaction.h"
#include "data/RecordLookup.h"
#include "data/TestKindRecords.h"

namespace {

// The manager's operations on one aerobic kind.
template <class R>
struct KindOps;

#define TESVAL_SYNC_KIND(Record, Kind)                                         \
    template <>                                                               \
    struct KindOps<Record> {                                                  \
        static constexpr auto list = &CIxoBDataManager::Get##Kind##Tests;     \
        static constexpr auto load = &CIxoBDataManager::Load##Kind##TestData; \
        static constexpr auto exists = &CIxoBDataManager::Kind##TestExists;   \
        static constexpr auto add = &CIxoBDataManager::Add##Kind##Test;       \
    };
TESVAL_SYNC_KIND(CIxoAstrand, Astrand)
TESVAL_SYNC_KIND(CIxoWHO, WHO)
TESVAL_SYNC_KIND(CIxoYMCA, YMCA)
TESVAL_SYNC_KIND(CIxoPWC, PWC)
TESVAL_SYNC_KIND(CIxoManual, Manual)
TESVAL_SYNC_KIND(CIxoCustom, Custom)
TESVAL_SYNC_KIND(CIxoRamp, Ramp)
#undef TESVAL_SYNC_KIND

// The destination's listed protocol equal to `protocol` (found or stored now), or null.
template <class P>
P* EqualOrStored(CIxoBDataManager& destination, std::list<P>& listed, const P& protocol,
                 bool (CIxoBDataManager::*find)(P&), bool (CIxoBDataManager::*add)(P&)) {
    P copy = protocol;
    if (!(destination.*find)(copy) && !(destination.*add)(copy)) return nullptr;
    return FindById(listed, copy.ID);
}

// The destination's file failures are kept for the one message of the
// transfer, not shown at every write that meets them.
class HeldFileFailures {
public:
    explicit HeldFileFailures(CaIxoDatabase& db) : db_(db) { db_.HoldFileFailures(true); }
    ~HeldFileFailures() { db_.HoldFileFailures(false); }
    HeldFileFailures(const HeldFileFailures&) = delete;
    HeldFileFailures& operator=(const HeldFileFailures&) = delete;

private:
    CaIxoDatabase& db_;
};

template <class P>
P* Mapped(const std::map<const P*, P*>& map, const P* protocol) {
    if (!protocol) return nullptr;
    auto it = map.find(protocol);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

SyncEngine::SyncEngine(CIxoBDataManager& source, CIxoBDataManager& destination, Hooks hooks)
    : source_(source),
      destination_(destination),
      hooks_(std::move(hooks)),
      sourceKeys_(source.GetDatabase(), StoredTestKeys::kQuery),
      destinationKeys_(destination.GetDatabase(), StoredTestKeys::kQuery) {}

void SyncEngine::Run() {
    // A load another program's lock kept from reading every group and person
    // would pass for a source holding nothing.
    if (source_.LoadIncomplete())
        throw EReadFailed(DatabaseInUseForReadingText(source_.GetDatabase()->GetPath(), sqlite3_errstr(SQLITE_BUSY)));
    const HeldFileFailures held(*destination_.GetDatabase());
    // A read of the source that fails ends the transfer, told once in its message.
    const CaIxoDatabase::FailuresHeld sourceFailures(*source_.GetDatabase());
    if (destination_.BeginTransaction() != SQLITE_OK)
        throw EWriteFailed(destination_.GetDatabase()->LastErrorMessage());
    try {
        ReadDestination();
        Transfer();
    } catch (...) {
        destination_.GetDatabase()->EndFailedTransaction();
        ReloadBoth();
        throw;
    }
    if (destination_.EndTransaction() != SQLITE_OK) {
        ReloadBoth();
        StopAtFileFailure();
        throw ESyncFailed("The destination database could not keep the transfer.");
    }
}

void SyncEngine::StopAtFileFailure() const {
    const std::string& failure = destination_.GetDatabase()->HeldFileFailure();
    if (!failure.empty()) throw EWriteFailed(failure);
}

void SyncEngine::ReadDestination() {
    // The manager's records are those of its last load, and another program
    // may have stored the same groups, persons or protocols since (the change
    // poll does not run while the transfer's window is open); under the write
    // lock the file can change no more. The reload listener drops what the
    // windows show of the records this frees before the transfer's first
    // yield lets anything be painted.
    CaIxoDatabase& db = *destination_.GetDatabase();
    std::optional<std::string> unread;
    {
        const CaIxoDatabase::FailuresHeld held(db);
        destination_.Reload();
        unread = db.HeldFailureMessage();
    }
    if (unread) throw EReadFailed(*unread);
}

void SyncEngine::StopAtSourceFailure(bool read) const {
    CaIxoDatabase& db = *source_.GetDatabase();
    // A list or a recording that could not be read would be taken as none.
    if (const std::optional<std::string>& failure = db.HeldFailureMessage()) throw EReadFailed(*failure);
    if (!read) throw EReadFailed(db.LastReadErrorMessage());
}

void SyncEngine::ReloadBoth() {
    source_.Reload();
    destination_.Reload();
}

void SyncEngine::Report(const std::string& text) const {
    if (hooks_.progress) hooks_.progress(text);
}

void SyncEngine::Transfer() {
    Report(TextCtrl::Instance().GetText("SyncForm", "_Protocols"));
    TransferProtocols();
    TransferSignalsAndTags();
    destinationPersons_ = destination_.IndexPersonsByKey();
    sourcePersons_ = source_.IndexPersonsByKey();
    for (CIxoGroup* g = destination_.FirstGroup(); g; g = destination_.NextGroup())
        destinationGroups_.Add(*g);

    // Taken first: the walk's cursor is shared by every group lookup of the source.
    std::vector<CIxoGroup*> groups;
    for (CIxoGroup* g = source_.FirstGroup(); g; g = source_.NextGroup()) {
        groups.push_back(g);
        sourceGroups_.Add(*g);
    }
    // Every group is visited, the recycle bin too, so every one counts.
    const int groupCount = static_cast<int>(groups.size());
    size_t keysReadUpTo = 0;
    for (size_t i = 0; i < groups.size(); ++i) {
        if (i == keysReadUpTo) keysReadUpTo = ReadKeysOfGroups(groups, i);
        TransferGroup(*groups[i], static_cast<int>(i) + 1, groupCount);
    }
}

size_t SyncEngine::ReadKeysOfGroups(const std::vector<CIxoGroup*>& groups, size_t first) {
    const ReadTransaction reading(source_.GetDatabase());
    groupKeys_.clear();
    sourceKeysById_.clear();
    destinationKeysById_.clear();
    // One statement on each side for the members of several groups instead of
    // a list read and a question per test, or a statement per member: where
    // the destination holds every test, as after an earlier synchronisation,
    // that is all they cost. A group's members may lie anywhere in the file,
    // so each such statement walks every interior page of the test tables;
    // taking groups together walks them fewer times.
    std::vector<int> sourceIds, destinationIds;
    size_t end = first;
    for (; end < groups.size() && (end == first || sourceIds.size() < kKeysReadTogether); ++end) {
        // A group the destination lacks has no equal persons there; one that
        // an earlier group of this transfer adds is asked about test by test.
        const CIxoGroup* equalGroup = EqualDestinationGroup(*groups[end]);
        const int destinationGroupId = equalGroup ? equalGroup->ID : 0;
        for (CIxoPerson& person : groups[end]->Members) {
            sourceIds.push_back(person.ID);
            const CIxoPerson* equal =
                destinationGroupId != 0 ? EqualDestinationPerson(groups[end]->ID, person, destinationGroupId)
                                        : nullptr;
            groupKeys_[&person].destinationPersonId = equal ? equal->ID : 0;
            if (equal) destinationIds.push_back(equal->ID);
        }
    }
    const bool sourceRead = StoredTestKeys::ReadEach(sourceKeys_, sourceIds, sourceKeysById_);
    StopAtSourceFailure(sourceRead);
    const bool destinationRead =
        StoredTestKeys::ReadEach(destinationKeys_, destinationIds, destinationKeysById_);
    for (size_t g = first; g < end; ++g)
        for (CIxoPerson& person : groups[g]->Members) {
            MemberKeys& keys = groupKeys_[&person];
            if (sourceRead) keys.source = &sourceKeysById_.at(person.ID);
            if (keys.destinationPersonId != 0 && destinationRead)
                keys.destination = &destinationKeysById_.at(keys.destinationPersonId);
            else
                keys.destinationPersonId = 0;
        }
    return end;
}

void SyncEngine::TransferProtocols() {
    for (const CIxoCustomProtocol& p : source_.CustomProtocols()) {
        customProtocols_[&p] = EqualOrStored(destination_, destination_.CustomProtocols(), p,
                                             &CIxoBDataManager::FindCustomProtocol,
                                             &CIxoBDataManager::AddCustomProtocol);
        StopAtFileFailure();
    }
    for (const CIxoRampProtocol& p : source_.RampProtocols()) {
        rampProtocols_[&p] = EqualOrStored(destination_, destination_.RampProtocols(), p,
                                           &CIxoBDataManager::FindRampProtocol, &CIxoBDataManager::AddRampProtocol);
        StopAtFileFailure();
    }
    for (const CIxoTesvalZorqProtocol& p : source_.ZorqProtocols()) {
        CIxoTesvalZorqProtocol copy = p;
        const int id = destination_.ZorqProtocolExists(copy) ? copy.ID : destination_.AddZorqProtocol(copy).ID;
        StopAtFileFailure();
        zorqProtocols_[&p] = id != 0 ? FindById(destination_.ZorqProtocols(), id) : nullptr;
    }
}

void SyncEngine::TransferSignalsAndTags() {
    std::vector<TestSignal> signals;
    StopAtSourceFailure(source_.GetAllSignals(signals));
    for (const TestSignal& signal : signals) {
        if (!destination_.SignalExists(signal)) destination_.AddSignal(signal);
        StopAtFileFailure();
    }
    std::vector<TestTag> tags;
    StopAtSourceFailure(source_.GetAllTags(tags));
    for (const TestTag& tag : tags) {
        if (!destination_.TagExists(tag)) destination_.AddTag(tag);
        StopAtFileFailure();
    }
}

CIxoGroup* SyncEngine::EqualDestinationGroup(const CIxoGroup& group) {
    if (CIxoGroup* ranked = destinationGroups_.Find(group, sourceGroups_.RankOf(group))) return ranked;
    CIxoGroup copy = group.WithoutMembers();
    return destination_.FindEqualGroup(copy) ? destination_.FindGroupById(copy.ID) : nullptr;
}

CIxoPerson* SyncEngine::EqualDestinationPerson(int sourceGroupId, const CIxoPerson& person,
                                               int destinationGroupId) const {
    const size_t rank = sourcePersons_.RankOf(sourceGroupId, person);
    if (CIxoPerson* ranked = destinationPersons_.Find(destinationGroupId, person, rank)) return ranked;
    return destinationPersons_.Find(destinationGroupId, person);
}

void SyncEngine::TransferGroup(CIxoGroup& group, int groupNumber, int groupCount) {
    CIxoGroup* destinationGroup = EqualDestinationGroup(group);
    if (!destinationGroup) {
        CIxoGroup copy = group.WithoutMembers();
        destinationGroup = destination_.AddGroup(copy);
    }
    StopAtFileFailure();
    // A group that could not be stored (its error was shown) takes no members.
    if (!destinationGroup) return;
    ReadSourceOf(group);

    const int memberCount = static_cast<int>(group.Members.size());
    int number = 0;
    for (CIxoPerson& person : group.Members) {
        if (hooks_.yield) hooks_.yield();
        Report(FormatText(TextCtrl::Instance().GetText("SyncForm", "_StatusText"),
                          {groupNumber, groupCount, ++number, memberCount}));
        CIxoPerson* destinationPerson = TransferPerson(group.ID, person, *destinationGroup);
        StopAtFileFailure();
        if (!destinationPerson) continue;
        TransferSettings(person, *destinationPerson);
        TransferTests(person, *destinationPerson);
    }
}

void SyncEngine::ReadSourceOf(CIxoGroup& group) {
    // Outside a transaction SQLite takes and drops the file's lock for every
    // statement, which cost more than the reading itself. Nothing is written
    // while this one is open, so a destination on the same file never waits for it.
    const ReadTransaction reading(source_.GetDatabase());
    groupSettings_.clear();
    for (CIxoPerson& person : group.Members) {
        ReadListsOfKinds<CIxoAstrand, CIxoWHO, CIxoYMCA, CIxoPWC, CIxoManual, CIxoCustom, CIxoRamp,
                         CIxoTesvalZorqTest>(person);
        SourceSettingsOf(person);
        StopAtSourceFailure();
    }
}

bool SyncEngine::MayTransfer(TestKind kind, CIxoPerson& person, int destinationPersonId) {
    // A cached list is what the transfer walks, whatever the file holds now.
    if (source_.TestsCached(kind, person)) return true;
    const auto keys = groupKeys_.find(&person);
    if (keys == groupKeys_.end() || !keys->second.source) return true;
    if (!keys->second.source->Any(kind)) return false;
    const StoredTestKeys* present = DestinationKeys(person, destinationPersonId);
    return !present || !keys->second.source->AllHeldBy(kind, *present);
}

const StoredTestKeys* SyncEngine::DestinationKeys(const CIxoPerson& person, int destinationPersonId) const {
    const auto keys = groupKeys_.find(&person);
    if (keys == groupKeys_.end() || keys->second.destinationPersonId == 0 ||
        keys->second.destinationPersonId != destinationPersonId)
        return nullptr;
    return keys->second.destination;
}

const SyncEngine::SourceSettings& SyncEngine::SourceSettingsOf(CIxoPerson& person) {
    auto [read, added] = groupSettings_.try_emplace(&person);
    if (added) {
        if (CIxoTestSettings settings(&person); source_.GetTestSettings(&settings))
            read->second.aerobic = settings;
        if (CIxoTesvalZorqTestSettings settings(&person); source_.GetZorqTestSettings(settings))
            read->second.anaerobic = settings;
        // Found no row, or failed: only the held failure tells them apart.
        StopAtSourceFailure();
    }
    return read->second;
}

template <class R>
void SyncEngine::ReadListOfKind(CIxoPerson& person, int destinationPersonId) {
    if (!MayTransfer(TestKindOf<R>::kind, person, destinationPersonId)) return;
    if constexpr (std::is_same_v<R, CIxoTesvalZorqTest>)
        source_.GetZorqTests(&person);
    else
        (source_.*KindOps<R>::list)(&person);
}

template <class... R>
void SyncEngine::ReadListsOfKinds(CIxoPerson& person) {
    const auto keys = groupKeys_.find(&person);
    const int destinationPersonId = keys == groupKeys_.end() ? 0 : keys->second.destinationPersonId;
    (ReadListOfKind<R>(person, destinationPersonId), ...);
}

CIxoPerson* SyncEngine::TransferPerson(int sourceGroupId, const CIxoPerson& person,
                                       CIxoGroup& destinationGroup) {
    if (CIxoPerson* equal = EqualDestinationPerson(sourceGroupId, person, destinationGroup.ID)) return equal;
    CIxoPerson copy = person;
    copy.Group = &destinationGroup;
    CIxoPerson* stored = destination_.AddPerson(copy);
    if (stored) destinationPersons_.Add(destinationGroup.ID, *stored);
    return stored;
}

void SyncEngine::TransferSettings(CIxoPerson& person, CIxoPerson& destinationPerson) {
    const SourceSettings& read = SourceSettingsOf(person);
    CIxoTestSettings present(&destinationPerson);
    if (read.aerobic && !destination_.GetTestSettings(&present)) {
        CIxoTestSettings settings = *read.aerobic;
        settings.Person = &destinationPerson;
        const CIxoRampProtocol* protocol = FindById(source_.RampProtocols(), settings.RampProtocolID);
        const CIxoRampProtocol* mapped = Mapped(rampProtocols_, protocol);
        settings.RampProtocolID = mapped ? mapped->ID : 0;
        destination_.AddTestSettings(&settings);
        StopAtFileFailure();
    }

    CIxoTesvalZorqTestSettings presentAnaerobic(&destinationPerson);
    if (read.anaerobic && !destination_.GetZorqTestSettings(presentAnaerobic)) {
        CIxoTesvalZorqTestSettings anaerobic = *read.anaerobic;
        anaerobic.Person = &destinationPerson;
        destination_.AddZorqTestSettings(&anaerobic);
        StopAtFileFailure();
    }
}

template <class R>
void SyncEngine::MapProtocol(R& test) const {
    if constexpr (std::is_same_v<R, CIxoCustom>) test.Protocol = Mapped(customProtocols_, test.Protocol);
    else if constexpr (std::is_same_v<R, CIxoRamp>) test.Protocol = Mapped(rampProtocols_, test.Protocol);
    else if constexpr (std::is_same_v<R, CIxoTesvalZorqTest>) test.Protocol = Mapped(zorqProtocols_, test.Protocol);
}

template <class R>
void SyncEngine::TransferTestsOfKind(CIxoPerson& person, CIxoPerson& destinationPerson) {
    using Ops = KindOps<R>;
    constexpr TestKind kind = TestKindOf<R>::kind;
    if (!MayTransfer(kind, person, destinationPerson.ID)) return;
    const StoredTestKeys* present = DestinationKeys(person, destinationPerson.ID);
    const std::list<R>& tests = (source_.*Ops::list)(&person);
    StopAtSourceFailure();
    for (const R& test : tests) {
        R copy = test;
        copy.Person = &destinationPerson;
        MapProtocol(copy);
        if ((present && present->Holds(kind, copy)) || (destination_.*Ops::exists)(copy)) continue;
        // Read into the copy: the source's cached record stays as it was.
        StopAtSourceFailure((source_.*Ops::load)(copy));
        (destination_.*Ops::add)(&copy, false);
        StopAtFileFailure();
    }
}

void SyncEngine::TransferAnaerobicTests(CIxoPerson& person, CIxoPerson& destinationPerson) {
    if (!MayTransfer(TestKind::Anaerobic, person, destinationPerson.ID)) return;
    const StoredTestKeys* present = DestinationKeys(person, destinationPerson.ID);
    const std::list<CIxoTesvalZorqTest>& tests = source_.GetZorqTests(&person);
    StopAtSourceFailure();
    for (const CIxoTesvalZorqTest& test : tests) {
        CIxoTesvalZorqTest copy = test;
        copy.Person = &destinationPerson;
        MapProtocol(copy);
        if ((present && present->Holds(TestKind::Anaerobic, copy)) || destination_.ZorqTestExists(copy))
            continue;
        StopAtSourceFailure(source_.LoadZorqBouts(copy) != 0);
        destination_.AddZorqTest(&copy);
        StopAtFileFailure();
    }
}

void SyncEngine::TransferTests(CIxoPerson& person, CIxoPerson& destinationPerson) {
    TransferTestsOfKind<CIxoAstrand>(person, destinationPerson);
    TransferTestsOfKind<CIxoWHO>(person, destinationPerson);
    TransferTestsOfKind<CIxoYMCA>(person, destinationPerson);
    TransferTestsOfKind<CIxoPWC>(person, destinationPerson);
    TransferTestsOfKind<CIxoManual>(person, destinationPerson);
    TransferTestsOfKind<CIxoCustom>(person, destinationPerson);
    TransferTestsOfKind<CIxoRamp>(person, destinationPerson);
    TransferAnaerobicTests(person, destinationPerson);
}
