#pragma once
#include <string>

// The table name that a tag or signal of the old database names its test's
// table by (the old name cut to 8 characters), as the tables are named now.
// Exact and case-sensitive; any other text is kept.
std::string NewTestTableName(const std::string& oldName);
