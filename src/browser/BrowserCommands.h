#pragma once
// What the browser's commands decide without the window.
#include "browser/ContentsRow.h"

class CIxoBDataManager;

// Deletes the test of a test row for good; any other row deletes nothing.
bool DeleteTestOfRow(CIxoBDataManager& data, const ContentsRow& row);

// The selection a reload keeps: the person, else the group (-1: none).
struct KeptSelection {
    int groupId = -1;
    int personId = -1;
};
KeptSelection KeepSelection(const CIxoGroup* group, const CIxoPerson* person);

// The folder of a file path, ending with '/'; "" for a bare name.
std::string FolderOf(const std::string& path);
