#include "browser/ContainerCommands.h"

#include "browser/TreeEditing.h"
#include "data/IxoBDataManager.h"
#include "data/IxoGroup.h"

namespace {

// One command reads its lists as one view: another program's lock is waited
// for once, not once per list. The tests read are added; lists the lock kept
// back are told once, unless the read's own box told it already.
template <class ReadTests>
void AddTestsReadAsOneView(TestContainer& container, CIxoBDataManager& data, ReadTests read) {
    CaIxoDatabase::ViewRead reading(data.GetDatabase());
    for (const auto& [kind, test] : read()) container.Add(kind, test);
    reading.TellStopped();
}

}  // namespace

void AddTestRows(TestContainer& container, const std::vector<const ContentsRow*>& rows) {
    for (const ContentsRow* row : rows)
        if (row && RowKind::IsTest(row->kind) && row->test) container.Add(RowKind::TestKindOf(row->kind), row->test);
}

void AddPersonTests(TestContainer& container, CIxoBDataManager& data, CIxoPerson& person) {
    AddTestsReadAsOneView(container, data, [&] { return PersonTests(data, person); });
}

void AddGroupTests(TestContainer& container, CIxoBDataManager& data, CIxoGroup& group) {
    AddTestsReadAsOneView(container, data, [&] { return GroupTests(data, group); });
}

void AddDroppedTests(TestContainer& container, CIxoBDataManager& data, const DraggedItem& item) {
    AddTestsReadAsOneView(container, data, [&] { return ContainerTestsOf(data, item); });
}

void RemoveTestOfRow(TestContainer& container, const ContentsRow& row) {
    if (RowKind::IsTest(row.kind) && row.test) container.Remove(RowKind::TestKindOf(row.kind), row.test);
}
