/*
 * Builds the quick start's two lists of recent actions, one about persons and one about tests and
 * comparisons, each sorted newest first. Stored last-used rows come from the data manager by type:
 * 0 for persons, 1 for tests, 2 for comparisons. Each row is resolved to a loaded object and left
 * out if that fails; test and comparison rows are also deleted once the object is known to be
 * gone. ReadRecentLists puts both lists under one read.
 */
#include "browser/RecentActions.h"

#include <algorithm>

#include "config/TextCtrl.h"
#include "base/TextFormat.h"
#include "data/IxoBDataManager.h"

namespace {

// Limits the newly created persons; the last-used rows are not cut here.
constexpr int kRecentPersons = 5;

}  // namespace

std::string AnalyzedTestText(TestKind kind) {
    const TextCtrl& t = TextCtrl::Instance();
    switch (kind) {
        case TestKind::Astrand: return t.GetText("MainBrowserForm", "_AnalyzedAstrand");
        case TestKind::WHO: return t.GetText("MainBrowserForm", "_AnalyzedWHO");
        case TestKind::YMCA: return t.GetText("MainBrowserForm", "_AnalyzedYMCA");
        case TestKind::Custom: return t.GetText("MainBrowserForm", "_AnalyzedCustom");
        case TestKind::Manual: return t.GetText("MainBrowserForm", "_AnalyzedManual");
        case TestKind::PWC: return t.GetText("MainBrowserForm", "_AnalyzedPWC");
        case TestKind::Incremental: return t.GetText("MainBrowserForm", "_AnalyzedIncremental");
        case TestKind::Anaerobic: return t.GetText("MainBrowserForm", "_AnalyzedZorq");
    }
    // Reached when the kind was cast from a stored number that matches no enumerator.
    return "";
}

namespace {

// Empty for a stored code that is no test type.
std::string ComparisonSuffix(CompareTestType type) {
    switch (type) {
        // The escapes are the two UTF-8 bytes of "Å"; the literal ends before a character that
        // could be read as a further hex digit.
        case CompareTestType::Astrand: return " - \xC3\x85strand";
        case CompareTestType::WHO: return " - WHO";
        case CompareTestType::YMCA: return " - YMCA";
        case CompareTestType::PWC: return " - PWC";
        case CompareTestType::Incremental:
            return " - " + TextCtrl::Instance().GetText("MainBrowserForm", "_Incremental");
    }
    return "";
}

void NewestFirst(std::vector<RecentAction>& actions) {
    // Equal times keep the order of collection: created persons before used ones, and tests before
    // comparisons.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const RecentAction& a, const RecentAction& b) { return a.created > b.created; });
}

// An entry that resolved to nothing is gone for good only when the file could
// be read: not when another program's lock stopped the read that would have
// found it, nor when the last reload could not load every group and person.
bool RecentEntryGoneForGood(const CIxoBDataManager& data, const CaIxoDatabase::LockStopCheck& resolution) {
    // Deleting a row cannot be taken back here, so either doubt is enough to keep it.
    return !resolution.Stopped() && !data.LoadIncomplete();
}

}  // namespace

std::vector<RecentAction> RecentPersonActions(CIxoBDataManager& data) {
    std::vector<RecentAction> actions;
    // Read from the file, but opened through the load: while it is incomplete they would open nothing.
    const std::vector<CIxoPerson*> created =
        data.LoadIncomplete() ? std::vector<CIxoPerson*>{} : data.GetRecentPersons(kRecentPersons);
    for (const CIxoPerson* person : created) {
        RecentAction action;
        // The person's own creation time; the used persons below take the time of their row
        // instead, and the sort mixes the two.
        action.created = person->Created;
        action.personId = person->ID;
        action.text = FormatText(TextCtrl::Instance().GetText("MainBrowserForm", "_ActionCreated"), {person->FirstName, person->LastName});
        actions.push_back(std::move(action));
    }
    for (const CIxoLastObject* row : data.GetLastUsedObjects(0)) {
        // Looked up by ID in the current load, as the row stores no more than the reference.
        const CIxoPerson* person = data.FindPersonById(row->ReferenceID);
        if (!person) continue;  // the row stays: the person may come back with the next load
        RecentAction action;
        action.type = 1;
        action.created = row->Created;
        action.personId = person->ID;
        action.row = *row;
        action.text = FormatText(TextCtrl::Instance().GetText("MainBrowserForm", "_ActionPerformed"), {person->FirstName, person->LastName});
        actions.push_back(std::move(action));
    }
    // A person who was both created and used recently appears twice, once for each action.
    NewestFirst(actions);
    return actions;
}

// Data[0] is the ID and Data[1] says whose it is: 0 a person, 1 a group. So {7, 0} needs person 7,
// {7, 1} needs group 7, and {7, 2} fails. On failure `comparison` is left untouched.
bool ResolveRecentComparison(CIxoBDataManager& data, const CIxoLastObject& row, RecentComparison& comparison) {
    if (row.Data.size() < 2) return false;
    const int id = row.Data[0];
    const bool ofGroup = row.Data[1] == 1;
    if (row.Data[1] == 0 ? !data.FindPersonById(id) : !(ofGroup && data.FindGroupById(id))) return false;
    // The test type is cast without a check; a code that is no type still resolves and gets an
    // empty suffix in the text.
    comparison = {ofGroup, id, static_cast<CompareTestType>(row.ReferenceID)};
    return true;
}

std::vector<RecentAction> RecentTestActions(CIxoBDataManager& data) {
    std::vector<RecentAction> actions;
    // Copies: deleting a row rereads nothing, but the pointers live only until the next read of the type.
    std::vector<CIxoLastObject> tests, comparisons;
    for (const CIxoLastObject* row : data.GetLastUsedObjects(1)) tests.push_back(*row);
    for (const CIxoLastObject* row : data.GetLastUsedObjects(2)) comparisons.push_back(*row);
    for (CIxoLastObject& row : tests) {
        // Made anew for each row and before its lookup, so that it covers the read that resolves
        // this very row.
        const CaIxoDatabase::LockStopCheck resolution(data.GetDatabase());
        const CIxoBaseTest* test = data.GetTestOfLastUsedObject(row);
        if (!test) {
            // The row is skipped either way; it is deleted only if the failed lookup can be
            // believed, otherwise it gets another chance at the next reading.
            if (RecentEntryGoneForGood(data, resolution)) data.DeleteLastUsedObject(row);
            continue;
        }
        RecentAction action;
        action.created = row.Created;
        action.row = row;
        // The data manager finds no test for a code that is no kind.
        action.text = AnalyzedTestText(static_cast<TestKind>(row.ReferenceID)) + " - " +
                      (test->Person ? test->Person->FirstName + " " + test->Person->LastName : std::string());
        actions.push_back(std::move(action));
    }
    for (CIxoLastObject& row : comparisons) {
        const CaIxoDatabase::LockStopCheck resolution(data.GetDatabase());
        RecentComparison comparison;
        // Same rule as for the tests: an unresolved row is hidden, and deleted only when neither a
        // lock nor an incomplete load explains it. A row with fewer than two data values counts as
        // unresolved too.
        if (!ResolveRecentComparison(data, row, comparison)) {
            if (RecentEntryGoneForGood(data, resolution)) data.DeleteLastUsedObject(row);
            continue;
        }
        RecentAction action;
        action.type = 1;
        action.created = row.Created;
        action.row = row;
        if (comparison.ofGroup) {
            // The result is used without a null check because ResolveRecentComparison has just
            // found this same ID; the person lookup below relies on that as well.
            action.text = TextCtrl::Instance().GetText("MainBrowserForm", "_ComparedGroup") + data.FindGroupById(comparison.id)->Name;
        } else {
            const CIxoPerson* person = data.FindPersonById(comparison.id);
            action.text = TextCtrl::Instance().GetText("MainBrowserForm", "_ComparedPerson") + person->FirstName + " " + person->LastName;
        }
        action.text += ComparisonSuffix(comparison.type);
        actions.push_back(std::move(action));
    }
    // Tests and comparisons were collected one after the other, so this sort is what interleaves
    // them by time.
    NewestFirst(actions);
    return actions;
}

RecentLists ReadRecentLists(CIxoBDataManager& data) {
    // Encloses both lists, so their reads belong to one view; when called from ReadQuickStartFill
    // it lies inside that function's own.
    const CaIxoDatabase::ViewRead reading(data.GetDatabase());
    RecentLists lists;
    lists.persons = RecentPersonActions(data);
    lists.tests = RecentTestActions(data);
    return lists;
}

// Goes by ID and not by a kept pointer, so an action listed before a reload still leads to the
// person of the current load, or to null if there is none.
CIxoPerson* PersonOfRecentAction(CIxoBDataManager& data, const RecentAction& action) {
    return data.FindPersonById(action.personId);
}

// Wingate needs all three conditions: exactly one bout, the old-style setting and a flywheel log
// with content. Two bouts, or one bout with an empty log, give Bouts.
AnaerobicAnalysis AnaerobicAnalysisFor(int boutCount, bool oldStyleAnalyze, bool flywheelLogEmpty) {
    return boutCount == 1 && oldStyleAnalyze && !flywheelLogEmpty ? AnaerobicAnalysis::Wingate
                                                                   : AnaerobicAnalysis::Bouts;
}
