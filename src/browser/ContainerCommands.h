#pragma once
// What the browser's container commands add and remove. No command asks or
// reports anything: one whose row, person or group is missing does nothing.
#include <vector>

#include "browser/ContentsRow.h"
#include "browser/DataReference.h"

class CIxoBDataManager;

// One reference per test row, in the given order; other rows add nothing.
void AddTestRows(TestContainer& container, const std::vector<const ContentsRow*>& rows);
// Every cached test of the person, kind after kind in TestKind order.
void AddPersonTests(TestContainer& container, CIxoBDataManager& data, CIxoPerson& person);
// The tests of every member, member after member; the recycle bin is a group like any other.
void AddGroupTests(TestContainer& container, CIxoBDataManager& data, CIxoGroup& group);
// Drops every reference to the test of that row, duplicates included; other rows remove nothing.
void RemoveTestOfRow(TestContainer& container, const ContentsRow& row);
