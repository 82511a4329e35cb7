#include "browser/RecentActions.h"

#include <algorithm>

#include "config/TextCtrl.h"
#include "base/TextFormat.h"
#include "data/IxoBDataManager.h"

namespace {

constexpr int kRecentPersons = 5;

std::string AnalyzedText(int kind) {
    const TextCtrl& t = TextCtrl::Instance();
    switch (kind) {
        case 0: return t.GetText("MainBrowserForm", "_AnalyzedAstrand");
        case 1: return t.GetText("MainBrowserForm", "_AnalyzedWHO");
        case 2: return t.GetText("MainBrowserForm", "_AnalyzedYMCA");
        case 3: return t.GetText("MainBrowserForm", "_AnalyzedCustom");
        case 4: return t.GetText("MainBrowserForm", "_AnalyzedManual");
        case 5: return t.GetText("MainBrowserForm", "_AnalyzedPWC");
        case 6: return t.GetText("MainBrowserForm", "_AnalyzedIncremental");
        case 7: return t.GetText("MainBrowserForm", "_AnalyzedZorq");
        default: return "";
    }
}

std::string ComparisonSuffix(int type) {
    switch (type) {
        case 1: return " - \xC3\x85strand";
        case 2: return " - WHO";
        case 3: return " - YMCA";
        case 4: return " - PWC";
        case 5: return " - " + TextCtrl::Instance().GetText("MainBrowserForm", "_Incremental");
        default: return "";
    }
}

void NewestFirst(std::vector<RecentAction>& actions) {
    std::stable_sort(actions.begin(), actions.end(),
                     [](const RecentAction& a, const RecentAction& b) { return a.created > b.created; });
}

}  // namespace

std::vector<RecentAction> RecentPersonActions(CIxoBDataManager& data) {
    std::vector<RecentAction> actions;
    for (const CIxoPerson* person : data.GetRecentPersons(kRecentPersons)) {
        RecentAction action;
        action.created = person->Created;
        action.personId = person->ID;
        action.text = FormatText(TextCtrl::Instance().GetText("MainBrowserForm", "_ActionCreated"), {person->FirstName, person->LastName});
        actions.push_back(std::move(action));
    }
    for (const CIxoLastObject* row : data.GetLastUsedObjects(0)) {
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
    NewestFirst(actions);
    return actions;
}

bool ResolveRecentComparison(CIxoBDataManager& data, const CIxoLastObject& row, RecentComparison& comparison) {
    if (row.Data.size() < 2) return false;
    const int id = row.Data[0];
    const bool ofGroup = row.Data[1] == 1;
    if (row.Data[1] == 0 ? !data.FindPersonById(id) : !(ofGroup && data.FindGroupById(id))) return false;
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
        const CIxoBaseTest* test = data.GetTestOfLastUsedObject(row);
        if (!test) {
            data.DeleteLastUsedObject(row);
            continue;
        }
        RecentAction action;
        action.created = row.Created;
        action.row = row;
        action.text = AnalyzedText(row.ReferenceID) + " - " +
                      (test->Person ? test->Person->FirstName + " " + test->Person->LastName : std::string());
        actions.push_back(std::move(action));
    }
    for (CIxoLastObject& row : comparisons) {
        RecentComparison comparison;
        if (!ResolveRecentComparison(data, row, comparison)) {
            data.DeleteLastUsedObject(row);
            continue;
        }
        RecentAction action;
        action.type = 1;
        action.created = row.Created;
        action.row = row;
        if (comparison.ofGroup) {
            action.text = TextCtrl::Instance().GetText("MainBrowserForm", "_ComparedGroup") + data.FindGroupById(comparison.id)->Name;
        } else {
            const CIxoPerson* person = data.FindPersonById(comparison.id);
            action.text = TextCtrl::Instance().GetText("MainBrowserForm", "_ComparedPerson") + person->FirstName + " " + person->LastName;
        }
        action.text += ComparisonSuffix(row.ReferenceID);
        actions.push_back(std::move(action));
    }
    NewestFirst(actions);
    return actions;
}

CIxoPerson* PersonOfRecentAction(CIxoBDataManager& data, const RecentAction& action) {
    return data.FindPersonById(action.personId);
}

AnaerobicAnalysis AnaerobicAnalysisFor(int boutCount, bool oldStyleAnalyze, bool flywheelLogEmpty) {
    return boutCount == 1 && oldStyleAnalyze && !flywheelLogEmpty ? AnaerobicAnalysis::Wingate
                                                                   : AnaerobicAnalysis::Bouts;
}
