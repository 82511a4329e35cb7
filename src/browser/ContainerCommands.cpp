#include "browser/ContainerCommands.h"

#include "browser/TreeEditing.h"
#include "data/IxoGroup.h"

void AddTestRows(TestContainer& container, const std::vector<const ContentsRow*>& rows) {
    for (const ContentsRow* row : rows)
        if (row && RowKind::IsTest(row->kind) && row->test) container.Add(RowKind::TestKindOf(row->kind), row->test);
}

void AddPersonTests(TestContainer& container, CIxoBDataManager& data, CIxoPerson& person) {
    for (const auto& [kind, test] : PersonTests(data, person)) container.Add(kind, test);
}

void AddGroupTests(TestContainer& container, CIxoBDataManager& data, CIxoGroup& group) {
    for (const auto& [kind, test] : GroupTests(data, group)) container.Add(kind, test);
}

void RemoveTestOfRow(TestContainer& container, const ContentsRow& row) {
    if (RowKind::IsTest(row.kind) && row.test) container.Remove(RowKind::TestKindOf(row.kind), row.test);
}
