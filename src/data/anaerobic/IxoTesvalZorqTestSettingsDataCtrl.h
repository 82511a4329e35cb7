#pragma once
#include <string>

#include "data/anaerobic/IxoTesvalZorqTestSettings.h"
#include "data/IxoDataCtrl.h"

class CIxoPerson;
class OldTable;

// The anaerobic test settings of each person, keyed by the person's ID; its
// changes are never counted.
class CIxoTesvalZorqTestSettingsDataCtrl : public CaIxoDataCtrl<CIxoTesvalZorqTestSettings> {
public:
    explicit CIxoTesvalZorqTestSettingsDataCtrl(CaIxoDatabase* db);

    // False for a person who has a row already; that row stays as it was.
    bool Insert(CIxoTesvalZorqTestSettings& settings) override;
    bool Delete(CIxoTesvalZorqTestSettings& settings) override;
    // Writes nothing for a person without a row.
    bool Update(CIxoTesvalZorqTestSettings& settings) override;

    // True when the person has a row; BrakeWeight is not read. Without a row
    // the record keeps its values.
    bool ReadSettingsOfPerson(CIxoTesvalZorqTestSettings& settings);
    // Equal person, BrakeWeight, TestTime and SeatHeight.
    bool Exists(const CIxoTesvalZorqTestSettings& settings);
    // Reads the rows of the old table "TestSet" for `person` (by its old ID);
    // the last one read wins and sets the record's person. False, the record
    // untouched, when a field cannot be read.
    static bool ImportParadoxSettings(const OldTable& table, CIxoPerson& person,
                                      CIxoTesvalZorqTestSettings& settings);
    // Adds a column that an older table lacks; its old rows read 0.
    bool AddColumn(const std::string& column, const std::string& type);

private:
    // Asked for every person a synchronisation visits, in both files.
    KeptQuery ofPerson_;
};
