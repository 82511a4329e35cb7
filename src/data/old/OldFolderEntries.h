#pragma once
// The names in an old database's folder as they were when it was listed: the
// import lists them once before it reads a table, so that a table whose file
// was there then is told apart from one the database never had.
#include <string>
#include <vector>

// Whether a name in the folder is the file `fileName` ("AstraR30.DB"): old
// databases were written on a system that ignores letter case, so ASCII case
// does not count.
bool IsOldFileNamed(const std::string& entryName, const std::string& fileName);

class OldFolderEntries {
public:
    // A folder that cannot be listed lists nothing.
    explicit OldFolderEntries(const std::string& folder);

    // Whether the folder held an entry of that name, a file or not.
    bool Has(const std::string& fileName) const;

private:
    std::vector<std::string> names_;
};
