// The second half of the old-database import: protocols, tags, signals and per-person settings.
#include <set>

#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "config/TextCtrl.h"
#include "data/ImportCandidates.h"
#include "data/IxoBDataManager.h"
#include "data/IxoBDataManagerTables.h"
#include "data/old/OldTable.h"
#include "data/old/OldTableSet.h"

namespace {

// Tests whose person or protocol the import does not have stay behind: each
// is named by its old ID and the time it was recorded.
void ReportTestsLeftBehind(OldTableSet& tables, const std::list<CIxoGroup>& groups,
                           const std::list<CIxoCustomProtocol>& protocols,
                           const CIxoBDataManager::DamagedOldTests& damaged,
                           const CBaseIxoDataManager::ImportHooks& hooks) {
    // Without a problem receiver there is nobody to tell, so the old tables are not read again for
    // this report.
    if (!hooks.problem) return;
    // Both sets hold old IDs, since the rows checked below know their person and protocol only by
    // the numbers of the old database.
    std::set<std::string> personIds, protocolIds;
    for (const CIxoGroup& group : groups)
        for (const CIxoPerson& person : group.Members) personIds.insert(person.OldID);
    for (const CIxoCustomProtocol& protocol : protocols) protocolIds.insert(protocol.OldID);
    // Kept in a variable because this table gets a second check below, the one for its protocol.
    const std::string customTable = CaIxoTestDataCtrl<CIxoCustom>::OldTableName();
    // Describes how one old table names its columns: person is the field that links a row to its
    // person, while id and created are the two fields that name the row in the report.
    struct TestTable {
        std::string name;
        const char* person;
        const char* id;
        const char* created;
    };
    // In the first six tables the same ID field links the person and names the row. WatTable keeps
    // the two apart, as PersonID and TestID, and has its time in DateTime.
    const TestTable testTables[] = {{CaIxoTestDataCtrl<CIxoAstrand>::OldTableName(), "ID", "ID", "Created"},
                                    {CaIxoTestDataCtrl<CIxoWHO>::OldTableName(), "ID", "ID", "Created"},
                                    {CaIxoTestDataCtrl<CIxoYMCA>::OldTableName(), "ID", "ID", "Created"},
                                    {CaIxoTestDataCtrl<CIxoPWC>::OldTableName(), "ID", "ID", "Created"},
                                    {CaIxoTestDataCtrl<CIxoManual>::OldTableName(), "ID", "ID", "Created"},
                                    {customTable, "ID", "ID", "Created"},
                                    {"WatTable", "PersonID", "TestID", "DateTime"}};
    for (const TestTable& t : testTables) {
        std::vector<std::string> withoutPerson, withoutProtocol;
        tables.Read(t.name, [&](const OldTable& table) {
            const auto named = [&](int r) { return OldTestRowName(table, r, t.id, t.created); };
            // A field error can come after some rows were already collected. Both lists are
            // emptied then, so that a table is not reported with half of its rows.
            try {
                for (int r : table.RowsWhereNone(t.person, personIds)) withoutPerson.push_back(named(r));
                // The protocol is looked at only for rows whose person did come over, which keeps
                // a row out of both lists. A row of the unknown person 12 with the unknown
                // protocol 4 is reported once, as a test without its person.
                if (t.name == customTable)
                    for (int r : table.RowsWhereNone("ProtocolID", protocolIds))
                        if (personIds.count(table.AsString(r, t.person))) withoutProtocol.push_back(named(r));
                return true;
            } catch (const OldTableError&) {
                // The table is named as unreadable instead.
                withoutPerson.clear();
                withoutProtocol.clear();
                return false;
            }
        });
        if (!withoutPerson.empty())
            hooks.problem(OldImportProblem::LeftBehind(
                t.name, TextCtrl::Instance().GetText("IxoBDataManager", "_OldTestsWithoutPerson"),
                withoutPerson));
        if (!withoutProtocol.empty())
            hooks.problem(OldImportProblem::LeftBehind(
                t.name, TextCtrl::Instance().GetText("IxoBDataManager", "_OldTestsWithoutProtocol"),
                withoutProtocol));
        // These rows were gathered while the persons were imported, under the same table names as
        // here. They are reported even when the read above failed, since they do not depend on it.
        if (const auto d = damaged.find(t.name); d != damaged.end())
            hooks.problem(OldImportProblem::LeftBehind(
                t.name, TextCtrl::Instance().GetText("IxoBDataManager", "_OldTestsDamaged"), d->second));
    }
}

}  // namespace

// Adds the custom protocols to what the base class reads. They are handed over only after their
// load succeeded, but on a false result the candidates may already hold what the base class put
// in, so a caller must not use them then.
bool CIxoBDataManager::ReadImportCandidates(ImportCandidates& candidates) {
    std::list<CIxoCustomProtocol> protocols;
    if (!CBaseIxoDataManager::ReadImportCandidates(candidates) || !protocolCtrl->LoadProtocols(protocols))
        return false;
    candidates.TakeCustomProtocols(std::move(protocols));
    return true;
}

// The order matters: protocols are stored first, so that the tests of the persons are read against
// a list that already carries the IDs of the new database. The result is 1 whatever was left
// behind, as troubles are told through the hooks or a message.
int CIxoBDataManager::ImportTests(OldTableReader& reader, const std::string& oldFolder,
                                  std::list<CIxoGroup>& oldGroups, const ImportHooks& hooks,
                                  int oldPersonCount, const ImportCandidates& candidates) {
    // Each write is left out once one was refused for the file or its disk
    // (ImportWritesRefused): the user is told that once, not once per row.
    // An old protocol equal to one the file held at the import's write lock is
    // not stored again; it takes that one's ID.
    std::list<CIxoCustomProtocol> protocols;
    if (CIxoProtocolDataCtrl::ImportOldProtocols(reader, oldFolder, protocols)) {
        for (CIxoCustomProtocol& protocol : protocols) {
            // The comparison is made with the candidates, not with the protocol table. The ID is
            // set in the local list, which is the one handed on to the import of the tests.
            if (const CIxoCustomProtocol* equal = candidates.EqualCustomProtocol(protocol))
                protocol.SetID(equal->ID);
            else if (!ImportWritesRefused())
                protocolCtrl->Insert(protocol);
        }
    }
    // A tag already in the file is passed over, so importing the same folder twice does not double
    // it. The signals below follow the same rule.
    std::vector<TestTag> tags;
    if (CIxoTagDataCtrl::ImportOldTags(reader, oldFolder, tags))
        for (TestTag& tag : tags)
            if (!ImportWritesRefused() && !TagExists(tag)) AddTag(tag);
    std::vector<TestSignal> signals;
    if (CIxoSignalsDataCtrl::ImportOldSignals(reader, oldFolder, signals))
        for (TestSignal& signal : signals)
            if (!ImportWritesRefused() && !SignalExists(signal)) AddSignal(signal);

    // Called by the table set when a table fails. A failure of the fields has its own text, and
    // any other reason is told as a table that could not be opened.
    OldTableSet tables(reader, oldFolder, [&](const std::string& table, OldTableSet::Failure why) {
        if (!hooks.problem) return;
        const TextCtrl& texts = TextCtrl::Instance();
        const std::string reason = why == OldTableSet::Failure::Fields
                                       ? texts.GetText("IxoBDataManager", "_OldTableFields")
                                       : texts.GetText("IxoBDataManager", "_OldTableNotOpened");
        hooks.problem(OldImportProblem::NotRead(table, reason));
    });
    // Runs on across the groups instead of starting anew in each: groups of three and two persons
    // report the positions 0 to 4.
    int position = 0;
    DamagedOldTests damaged;
    for (CIxoGroup& group : oldGroups) {
        // Remembers who was being imported, for the message below. It is still null when the
        // exception comes before the first member, and the message then carries an empty name.
        const CIxoPerson* current = nullptr;
        // The try block spans one group. An exception ends the work on the members left in it, and
        // the loop goes on with the next group.
        try {
            if (hooks.status) hooks.status(TextCtrl::Instance().GetText("IxoBDataManager", "_Tests"));
            for (CIxoPerson& person : group.Members) {
                current = &person;
                if (hooks.yield) hooks.yield();
                if (hooks.progress) hooks.progress(position++, oldPersonCount);
                ImportOldSettingsOfPerson(tables, person);
                ImportOldTestsOfPerson(tables, person, protocols, hooks, damaged);
            }
        } catch (const std::exception&) {
            const std::string name = current ? current->FirstName + " " + current->LastName : std::string();
            UserPrompts::Instance().ShowMessage(
                FormatText(TextCtrl::Instance().GetText("IxoBDataManager", "_ErrorConverting"), {name}));
        }
    }
    // Must come after the loop, because the damaged rows are collected person by person and the
    // list is complete only here.
    ReportTestsLeftBehind(tables, oldGroups, protocols, damaged, hooks);
    return 1;
}

// A person's stored settings are kept: each table holds one row per person.
void CIxoBDataManager::ImportOldSettingsOfPerson(OldTableSet& tables, CIxoPerson& person) {
    tables.Read("SettiR30", [&](const OldTable& table) {
        // Starts without a person, so that a person found in it after the import call shows that
        // there is something to store.
        CIxoTestSettings settings(nullptr);
        if (!CIxoTestSettingsDataCtrl::ImportOldTestSettings(table, person, settings)) return false;
        CIxoTestSettings stored(&person);
        // The tests run from cheap to costly: after a refused write the two lookups are not made
        // at all. A person who already has settings in the new file keeps them, and the old ones
        // are dropped.
        if (settings.Person && !ImportWritesRefused() && !GetTestSettings(&stored) &&
            !TestSettingsExist(settings))
            AddTestSettings(&settings);
        return true;
    });
    // The same steps for the second settings table: convert the old row, look for stored settings
    // of this person, and insert only when there are none.
    tables.Read("TestSet", [&](const OldTable& table) {
        CIxoTesvalZorqTestSettings settings;
        if (!CIxoTesvalZorqTestSettingsDataCtrl::ImportParadoxSettings(table, person, settings)) return false;
        CIxoTesvalZorqTestSettings stored(&person);
        if (settings.Person && !ImportWritesRefused() && !GetZorqTestSettings(stored) &&
            !ZorqTestSettingsExist(settings))
            AddZorqTestSettings(&settings);
        return true;
    });
}
