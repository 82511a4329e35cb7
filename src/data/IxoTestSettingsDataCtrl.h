#pragma once
#include <string>

#include "data/IxoDataCtrl.h"
#include "data/IxoTestSettings.h"

// The test settings of each person, keyed by the person's ID; its changes are never counted.
class OldTable;

class CIxoTestSettingsDataCtrl : public CaIxoDataCtrl<CIxoTestSettings> {
public:
    explicit CIxoTestSettingsDataCtrl(CaIxoDatabase* db);

    // False for a person who has a row already; that row stays as it was.
    bool Insert(CIxoTestSettings& settings) override;
    bool Delete(CIxoTestSettings& settings) override;
    // Writes nothing for a person without a row.
    bool Update(CIxoTestSettings& settings) override;

    // True when the person has a row; otherwise the record keeps its values.
    bool LoadSettingsOfPerson(CIxoTestSettings& settings);
    // Equal person, RPM and SeatHeight.
    bool TestSettingsExist(const CIxoTestSettings& settings);
    // Reads the rows of the old table "SettiR30" for `person` (by its old ID);
    // the last one read wins and sets the record's person. False, the record
    // untouched, when a field cannot be read.
    static bool ImportOldTestSettings(const OldTable& table, CIxoPerson& person, CIxoTestSettings& settings);
    // Adds a column that an older table lacks; its old rows read 0.
    bool AddColumn(const std::string& table, const std::string& column, const std::string& type);

private:
    // Asked for every person a synchronisation visits, in both files.
    KeptQuery ofPerson_;
};
