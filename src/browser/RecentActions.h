#pragma once
// The quick start's two lists of recent actions: persons created or worked
// with, and tests analysed or comparisons made, newest first. Entries keep
// IDs and copies of their last-used rows, so a reload never leaves them a
// discarded record; what a click opens is found again through the data manager.
#include <string>
#include <vector>

#include "data/IxoLastObject.h"
#include "data/TestKind.h"

class CIxoBDataManager;
class CIxoBaseTest;
class CIxoPerson;

struct RecentAction {
    // Persons: 0 created, 1 worked with. Tests: 0 analysed, 1 compared.
    int type = 0;
    double created = 0;
    std::string text;  // UTF-8
    int personId = -1;  // a person entry's person
    CIxoLastObject row;  // the last-used row of every entry but a created person
};

// The recent-test entry's text for an analysed test of `kind`, without the person.
std::string AnalyzedTestText(TestKind kind);

// The 5 newest persons and the persons worked with; rows of persons no longer loaded are
// skipped, and so are the newest persons while the last reload is incomplete.
std::vector<RecentAction> RecentPersonActions(CIxoBDataManager& data);
// Tests analysed and comparisons made; rows whose test, person or group is gone are deleted.
// A row not resolved because another program's lock stopped a read, or because the last
// reload is incomplete, is skipped and kept.
std::vector<RecentAction> RecentTestActions(CIxoBDataManager& data);

// Both lists, read as one view (CaIxoDatabase::ViewRead): another program's lock is waited for once.
struct RecentLists {
    std::vector<RecentAction> persons;
    std::vector<RecentAction> tests;
};
RecentLists ReadRecentLists(CIxoBDataManager& data);

// The person an entry of the person list selects, or null.
CIxoPerson* PersonOfRecentAction(CIxoBDataManager& data, const RecentAction& action);

// What a recent comparison reopens; none when its person or group is gone.
struct RecentComparison {
    bool ofGroup = false;
    int id = -1;  // the person's or group's ID
    CompareTestType type = CompareTestType::Astrand;
};
bool ResolveRecentComparison(CIxoBDataManager& data, const CIxoLastObject& row, RecentComparison& comparison);

// Which analysis an anaerobic test opens from the quick start, after its bouts are read:
// the single-bout window only in the old style with a flywheel log, else the bout window.
enum class AnaerobicAnalysis { Wingate, Bouts };
AnaerobicAnalysis AnaerobicAnalysisFor(int boutCount, bool oldStyleAnalyze, bool flywheelLogEmpty);
