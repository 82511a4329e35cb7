#pragma once
// What the contents list shows in a cell, which picture a row has, how two
// rows compare, and what a header click and a row selection change.
#include <string>
#include <vector>

#include "base/ToolButtonStates.h"
#include "browser/ContentsRow.h"

// The UTF-8 text of column 0 to 3.
std::string CellText(const ContentsRow& row, int column);
// "dd.MM.yyyy  HH:mm:ss"; one blank between date and time with oneBlank.
std::string CreatedText(double created, bool oneBlank = false);

// The picture of column 0, or -1 for none.
namespace ContentsIcon {
constexpr int kGroup = 0;
constexpr int kFemale = 1;
constexpr int kMale = 2;
constexpr int kFirstKind = 3;  // tests and folders: Astrand to Incremental, 3 to 9
constexpr int kRecycleBin = 11;
constexpr int kBinPerson = 13;
}  // namespace ContentsIcon
int IconIndex(const ContentsRow& row, int column);

// Folders and the recycle-bin view's rows are painted on the folder colour, bold.
bool IsHighlighted(const ContentsRow& row);
inline constexpr int kHighlightRgb[3] = {210, 233, 255};
inline constexpr int kListBackgroundRgb[3] = {220, 227, 245};

// Negative when `a` comes first in ascending order.
int CompareRows(ContentsKind kind, const ContentsRow& a, const ContentsRow& b, int column);
// Case-insensitive for the letters a to z only.
int CompareTextNoCase(const std::string& a, const std::string& b);

struct ContentsSort {
    int column = 0;
    bool descending = false;

    // A click on a column header; in the database and group views a new column starts ascending.
    void HeaderClick(int clicked, ContentsKind kind);
    // What the person and container views do once they are filled.
    void AfterFill(ContentsKind kind);
};

// Top-level rows by the column; in the person and container views the rows
// inside every folder, the folders keeping their order.
void SortRows(std::vector<ContentsNode>& rows, ContentsKind kind, const ContentsSort& sort);

// Remove and Analyse for the first selected row.
ToolButtonStates SelectionToolStates(const ContentsRow& first);
