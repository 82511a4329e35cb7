// Readers of the old tags, signals and test settings.
#include <cstring>

#include "data/IxoPerson.h"
#include "data/IxoSignalsDataCtrl.h"
#include "data/IxoTagDataCtrl.h"
#include "data/IxoTestSettingsDataCtrl.h"
#include "data/old/OldTable.h"
#include "data/old/OldTableNames.h"

// The match is exact and case-sensitive: "WHOR30" gives "TesvalR60WHOTests", and a name not in the
// list comes back unchanged. Tags and signals both pass their table names through here, so both
// refer to a test's table by the same name.
std::string NewTestTableName(const std::string& oldName) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"AstraR30", "TesvalR60AstrandTests"}, {"CustomR3", "TesvalR60CustomTests"},
        {"ManR30", "TesvalR60ManualTests"},    {"PWCR30", "TesvalR60PWCTests"},
        {"WHOR30", "TesvalR60WHOTests"},       {"YMCAR30", "TesvalR60YMCATests"}};
    for (const auto& [from, to] : kNames)
        if (oldName == from) return to;
    return oldName;
}

bool CIxoTagDataCtrl::ImportOldTags(OldTableReader& reader, const std::string& folder,
                                    std::vector<TestTag>& tags) {
    return ReadOldTable(reader, folder, "TagsR30", [&](const OldTable& table) {
        // Rows collect here first and reach `tags` only after the last one is converted, so a
        // field that throws midway leaves the caller's list as it was.
        std::vector<TestTag> read;
        for (int r = 0; r < table.RowCount(); ++r) {
            TestTag& tag = read.emplace_back();
            tag.ID = static_cast<int32_t>(table.AsInteger(r, "ID"));
            tag.TestCreated = table.AsDateTime(r, "TestCreated");
            tag.TableName = NewTestTableName(table.AsString(r, "Table"));
            tag.Seconds = static_cast<int32_t>(table.AsInteger(r, "Seconds"));
            tag.Info = table.AsString(r, "Info");
        }
        tags.insert(tags.end(), read.begin(), read.end());
    });
}

bool CIxoSignalsDataCtrl::ImportOldSignals(OldTableReader& reader, const std::string& folder,
                                           std::vector<TestSignal>& signals) {
    return ReadOldTable(reader, folder, "SignaR30", [&](const OldTable& table) {
        std::vector<TestSignal> read;
        for (int r = 0; r < table.RowCount(); ++r) {
            TestSignal& signal = read.emplace_back();
            signal.ID = static_cast<int32_t>(table.AsInteger(r, "ID"));
            signal.TestCreated = table.AsDateTime(r, "TestCreated");
            signal.TableName = NewTestTableName(table.AsString(r, "Table"));
            signal.SignalName = table.AsString(r, "Name");
            const OldBlob data = table.AsBlob(r, "DATA");
            // The blob is a plain run of doubles. The bound drops an incomplete last value: 20
            // bytes give two values, from offsets 0 and 8, and the last 4 bytes are ignored.
            for (size_t at = 0; at + sizeof(double) <= data.size(); at += sizeof(double)) {
                double value = 0;
                // Copied bytewise, as the blob's bytes may not be read in place as a double.
                std::memcpy(&value, data.data() + at, sizeof value);
                signal.Data.push_back(value);
            }
        }
        signals.insert(signals.end(), read.begin(), read.end());
    });
}

// When several rows carry the person's old ID, the last one wins. An old table error gives false
// and leaves `settings` untouched.
bool CIxoTestSettingsDataCtrl::ImportOldTestSettings(const OldTable& table, CIxoPerson& person,
                                                     CIxoTestSettings& settings) {
    try {
        CIxoTestSettings read(nullptr);
        for (int r : table.RowsWhere("ID", person.OldID)) {
            read.SetPerson(&person);
            read.SetSeatHeight(static_cast<int>(table.AsInteger(r, "SeatHeight")));
            read.SetRPM(static_cast<int>(table.AsInteger(r, "Rpm")));
        }
        // Without a matching row no person was set: `settings` keeps its values, and the result is
        // still true.
        if (read.Person) settings = read;
        return true;
    } catch (const OldTableError&) {
        return false;
    }
}
