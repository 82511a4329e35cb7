#pragma once
#include <string>
#include <vector>

#include "data/anaerobic/IxoTesvalZorqTest.h"
#include "data/IxoDataCtrl.h"

// The table of the bouts of anaerobic tests. A row names its test by TestID;
// its changes are never counted.
class CIxoTesvalZorqBoutDataCtrl : public CaIxoDataCtrl<CIxoTesvalZorqBout> {
public:
    explicit CIxoTesvalZorqBoutDataCtrl(CaIxoDatabase* db);

    // The bout must refer to a stored test.
    bool Insert(CIxoTesvalZorqBout& bout) override;
    // Deletes every bout of the bout's test.
    bool Delete(CIxoTesvalZorqBout& bout) override;
    // Bouts are never rewritten.
    bool Update(CIxoTesvalZorqBout&) override { return true; }

    // Adds the test's stored bouts to it, in stored order. A bout stored
    // without a brake weight takes the protocol's for its number; one stored
    // without a start takes the test's Created. A test that keeps its one bout
    // in its own logs gets that bout. Nothing is added when reading fails.
    bool ReadBoutsOfTest(CIxoTesvalZorqTest& test);
    // The same for several tests of one person, in one statement.
    bool ReadBoutsOfTests(const std::vector<CIxoTesvalZorqTest*>& tests, int personId);
    // Adds a column that an older table lacks; its old rows read 0.
    bool AddColumn(const std::string& column, const std::string& type);

private:
    static CIxoTesvalZorqBout ReadBout(const SqliteStatement& row, CIxoTesvalZorqTest& test);
    static void AddBouts(CIxoTesvalZorqTest& test, const std::vector<CIxoTesvalZorqBout>& bouts);

    // Kept prepared: a synchronisation reads and stores the bouts of every test it moves.
    KeptQuery insert_;
    KeptQuery boutsOfTest_;
};
