#pragma once
// What the browser's container commands add and remove. No command asks
// anything: one whose row, person or group is missing does nothing. The ones
// that read lists read them as one view and add what they could read; when
// another program's lock kept a list from being read, they say so once.
#include <vector>

#include "browser/ContentsRow.h"
#include "browser/DataReference.h"

class CIxoBDataManager;
struct DraggedItem;

// One reference per test row, in the given order; other rows add nothing.
void AddTestRows(TestContainer& container, const std::vector<const ContentsRow*>& rows);
// Every cached test of the person, kind after kind in TestKind order.
void AddPersonTests(TestContainer& container, CIxoBDataManager& data, CIxoPerson& person);
// The tests of every member, member after member; the recycle bin is a group like any other.
void AddGroupTests(TestContainer& container, CIxoBDataManager& data, CIxoGroup& group);
// What a contents row dropped on the container adds (ContainerTestsOf).
void AddDroppedTests(TestContainer& container, CIxoBDataManager& data, const DraggedItem& item);
// Drops every reference to the test of that row, duplicates included; other rows remove nothing.
void RemoveTestOfRow(TestContainer& container, const ContentsRow& row);
