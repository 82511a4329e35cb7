#pragma once
#include <string>
#include <vector>

// The tables of the old database an import reads: the groups and persons, and
// those of "tests, settings and protocols".
inline const std::vector<std::string> kOldGroupTables = {"GROUPS", "PERSONS"};
inline const std::vector<std::string> kOldOtherTables = {"ProtoR30", "TagsR30",  "SignaR30",  "SettiR30",
                                                         "TestSet",  "AstraR30", "WHOR30",    "YMCAR30",
                                                         "PWCR30",   "ManR30",   "CustomR30", "WatTable"};

// The table name that a tag or signal of the old database names its test's
// table by (the old name cut to 8 characters), as the tables are named now.
// Exact and case-sensitive; any other text is kept.
std::string NewTestTableName(const std::string& oldName);
