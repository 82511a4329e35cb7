#include "data/StoredTestKeys.h"

#include <algorithm>
#include <cmath>

#include "base/TextEncoding.h"
#include "data/IxoTests.h"
#include "data/JsonIdArray.h"

namespace {

// Every integer up to this size is a double exactly, so a stored integer
// compares with a double as the database compares them.
constexpr double kExactInteger = 9007199254740992.0;  // 2^53

bool StoredAsNumber(const SqliteStatement& row, int col) {
    const int type = row.ColumnType(col);
    return type == SQLITE_FLOAT ||
           (type == SQLITE_INTEGER && std::fabs(row.ColumnDouble(col)) <= kExactInteger);
}

// The text as a list read gives it (SqliteStatement::ColumnText); false when
// that differs from what is stored, which the existence check compares.
bool ReadText(const SqliteStatement& row, int col, std::string& text) {
    const bool storedAsText = row.ColumnType(col) == SQLITE_TEXT;
    text = row.ColumnRawText(col);
    if (TextEncoding::IsValidUtf8(text)) return storedAsText;
    text = TextEncoding::Cp1252ToUtf8(text);
    return false;
}

}  // namespace

// The kind's code and the person first; the tables of every kind, each
// through its PersonID index, for each ID of the JSON array bound (in its
// order: one walk through each table for IDs in ascending order).
const char* const StoredTestKeys::kQuery =
    "SELECT 0, t.PersonID, t.Created, t.Supervisor, t.AdditionalInfo FROM json_each(?1) AS j "
    "CROSS JOIN TesvalR60AstrandTests AS t ON t.PersonID = j.value "
    "UNION ALL SELECT 1, t.PersonID, t.Created, t.Supervisor, t.AdditionalInfo FROM json_each(?1) AS j "
    "CROSS JOIN TesvalR60WHOTests AS t ON t.PersonID = j.value "
    "UNION ALL SELECT 2, t.PersonID, t.Created, t.Supervisor, t.AdditionalInfo FROM json_each(?1) AS j "
    "CROSS JOIN TesvalR60YMCATests AS t ON t.PersonID = j.value "
    "UNION ALL SELECT 3, t.PersonID, t.Created, t.Supervisor, t.AdditionalInfo FROM json_each(?1) AS j "
    "CROSS JOIN TesvalR60CustomTests AS t ON t.PersonID = j.value "
    "UNION ALL SELECT 4, t.PersonID, t.Created, t.Supervisor, t.AdditionalInfo FROM json_each(?1) AS j "
    "CROSS JOIN TesvalR60ManualTests AS t ON t.PersonID = j.value "
    "UNION ALL SELECT 5, t.PersonID, t.Created, t.Supervisor, t.AdditionalInfo FROM json_each(?1) AS j "
    "CROSS JOIN TesvalR60PWCTests AS t ON t.PersonID = j.value "
    "UNION ALL SELECT 6, t.PersonID, t.Created, t.Supervisor, t.AdditionalInfo FROM json_each(?1) AS j "
    "CROSS JOIN TesvalR60RampTests AS t ON t.PersonID = j.value "
    "UNION ALL SELECT 7, t.PersonID, t.Created, t.Supervisor, t.AdditionalInfo FROM json_each(?1) AS j "
    "CROSS JOIN TesvalZorqTests AS t ON t.PersonID = j.value";

bool StoredTestKeys::ReadEach(KeptQuery& query, const std::vector<int>& personIds,
                              std::unordered_map<int, StoredTestKeys>& keys) {
    std::vector<int> ids = personIds;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (const int id : ids) keys[id].rows_.clear();
    if (ids.empty()) return true;
    const std::string array = JsonIdArray(ids);

    // The last person's keys are found again for the rows that follow it.
    int lastId = 0;
    StoredTestKeys* last = nullptr;
    const bool read = query.ReadRows(
        [&](const SqliteStatement& row) {
            const int kind = row.ColumnInt(0);
            if (!IsTestKind(kind)) return;
            const int personId = row.ColumnInt(1);
            if (!last || personId != lastId) {
                const auto found = keys.find(personId);
                if (found == keys.end()) return;
                lastId = personId;
                last = &found->second;
            }
            Row& r = last->rows_.emplace_back();
            r.kind = kind;
            // The type first: reading a value may convert it.
            const bool number = StoredAsNumber(row, 2);
            r.created = row.ColumnDouble(2);
            const bool supervisorAsStored = ReadText(row, 3, r.supervisor);
            const bool infoAsStored = ReadText(row, 4, r.additionalInfo);
            r.comparable = number && supervisorAsStored && infoAsStored;
        },
        array);
    for (const int id : ids) {
        StoredTestKeys& k = keys[id];
        if (!read) k.rows_.clear();
        k.Index();
    }
    return read;
}

void StoredTestKeys::Index() {
    std::sort(rows_.begin(), rows_.end(), [](const Row& a, const Row& b) {
        if (a.kind != b.kind) return a.kind < b.kind;
        if (a.comparable != b.comparable) return a.comparable;
        // Only comparable rows are searched by Created (and never hold NaN).
        return a.comparable && a.created < b.created;
    });
    size_t at = 0;
    for (int kind = 0; kind <= 8; ++kind) {
        while (at < rows_.size() && rows_[at].kind < kind) ++at;
        kindBegin_[static_cast<size_t>(kind)] = at;
        size_t comparable = at;
        while (comparable < rows_.size() && rows_[comparable].kind == kind && rows_[comparable].comparable)
            ++comparable;
        comparableEnd_[static_cast<size_t>(kind)] = comparable;
    }
}

bool StoredTestKeys::Holds(TestKind kind, double created, const std::string& supervisor,
                           const std::string& additionalInfo) const {
    const auto end = ComparableEnd(kind);
    const auto first = std::lower_bound(Begin(kind), end, created,
                                        [](const Row& r, double value) { return r.created < value; });
    for (auto r = first; r != end && r->created == created; ++r)
        if (r->supervisor == supervisor && r->additionalInfo == additionalInfo) return true;
    return false;
}

bool StoredTestKeys::Holds(TestKind kind, const CIxoBaseTest& test) const {
    return Holds(kind, test.Created, test.Supervisor, test.AdditionalInfo);
}

bool StoredTestKeys::AllHeldBy(TestKind kind, const StoredTestKeys& other) const {
    return std::all_of(Begin(kind), End(kind), [&](const Row& r) {
        return other.Holds(kind, r.created, r.supervisor, r.additionalInfo);
    });
}
