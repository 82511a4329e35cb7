/*
 * Maps a row's kind to the data manager's typed delete call, and reduces a selection or path to
 * plain values.
 */
#include "browser/BrowserCommands.h"

#include "data/IxoBDataManager.h"
#include "data/TestKindRecords.h"

// The casts rely on row.kind and row.test agreeing, since the kind alone picks the derived type.
bool DeleteTestOfRow(CIxoBDataManager& data, const ContentsRow& row) {
    if (!RowKind::IsTest(row.kind) || !row.test) return false;
    switch (RowKind::TestKindOf(row.kind)) {
        case TestKind::Astrand: return data.DeleteAstrandTest(static_cast<CIxoAstrand*>(row.test));
        case TestKind::WHO: return data.DeleteWHOTest(static_cast<CIxoWHO*>(row.test));
        case TestKind::YMCA: return data.DeleteYMCATest(static_cast<CIxoYMCA*>(row.test));
        case TestKind::Custom: return data.DeleteCustomTest(static_cast<CIxoCustom*>(row.test));
        case TestKind::Manual: return data.DeleteManualTest(static_cast<CIxoManual*>(row.test));
        case TestKind::PWC: return data.DeletePWCTest(static_cast<CIxoPWC*>(row.test));
        case TestKind::Incremental: return data.DeleteRampTest(static_cast<CIxoRamp*>(row.test));
        case TestKind::Anaerobic: return false;
    }
    return false;
}

// Ids outlast a reload, record pointers do not; a person wins over a group given with it.
KeptSelection KeepSelection(const CIxoGroup* group, const CIxoPerson* person) {
    if (person) return {-1, person->ID};
    return {group ? group->ID : -1, -1};
}

// "a/b.txt" gives "a/"; a backslash does not count as a separator.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
