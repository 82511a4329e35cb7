#pragma once
// What the controls of the stored-test tables share. Every test table starts
// with the same head columns (ID, PersonID, Created, Name, Supervisor,
// AdditionalInfo, PersonWeight, MaxHeartRate), continues with the kind's own
// columns, and ends with BorgOn and the list blobs ([WorkloadInfo,]
// BorgScale, Data). A kind supplies its texts and its own columns.
#include <algorithm>
#include <functional>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"
#include "data/IxoDataCtrl.h"
#include "data/IxoPerson.h"
#include "data/IxoTests.h"
#include "data/TestCache.h"
#include "data/TestsOfPersons.h"

class CIxoCustomProtocol;
class OldTable;

// The statement texts of one test table, used word for word.
struct TestTableTexts {
    OwnTable table;
    const char* listColumns;     // head, kind columns, BorgOn: what a person's list reads
    const char* selectLists;     // [WorkloadInfo,] BorgScale, Data; WHERE ID = ?
    const char* insert;
    const char* count;
    const char* deleteById;
    const char* exists;  // PersonID, Created, Supervisor, AdditionalInfo
    bool hasWorkloadInfo;
};

template <class R>
class CaIxoTestDataCtrl : public CaIxoDataCtrl<R> {
public:
    // Tests are stored only through InsertTest and never updated.
    bool Insert(R&) override { return true; }
    bool Update(R&) override { return true; }
    bool Delete(R& test) override { return this->Write(texts_.deleteById, test.ID); }

    // Reads the lists of a stored test (by its ID) into the record.
    bool LoadTestData(R& test) {
        return lists_.ReadRows([&](const SqliteStatement& row) { ReadLists(row, test); }, test.ID);
    }

    // Stores the test under the next free ID. Samples are stored newest first:
    // a record holding them oldest first is stored with reverseSamples. Only
    // when the row is stored does the record take its ID, its Created (now,
    // when it was 0) and the reversed samples. `mayInsert`, when given, is
    // asked under the insert's write lock; false stores nothing.
    bool InsertTest(R& test, bool reverseSamples, const std::function<bool()>& mayInsert = {}) {
        std::optional<std::vector<TestParams::TestData>> reversed;
        if (reverseSamples) reversed.emplace(test.Data.rbegin(), test.Data.rend());
        const double created = test.Created != 0 ? test.Created : DateTime::Now();
        const Blob data = BlobCodec::Encode(reversed ? *reversed : test.Data);
        auto bind = [&](CtrlStatement& st, int id) {
            RowBinder row(st);
            row.Add(id, PersonIdOf(test), created, test.Name, test.Supervisor, test.AdditionalInfo,
                    test.PersonWeight, test.MaxHeartRate);
            AddKindColumns(row, test);
            row.Add(test.BorgOn);
            if (texts_.hasWorkloadInfo) row.Add(BlobCodec::Encode(test.WorkloadInfo));
            row.Add(BlobCodec::Encode(test.BorgScale), data);
            return row.Ok();
        };
        int id = 0;
        if (!this->InsertWithNextId(texts_.table.name, texts_.insert, bind, id, mayInsert)) return false;
        test.ID = id;
        test.Created = created;
        if (reversed) test.Data = std::move(*reversed);
        return true;
    }

    int CountTests() { return this->CountRows(texts_.count); }

    // The kind's table in the old database.
    static const char* OldTableName();
    // Appends the person's tests read from the kind's old table (rows whose ID is the
    // person's old ID), samples oldest first, so that they are stored with
    // reverseSamples. A custom test takes the first of `oldProtocols` with its old
    // protocol ID and is left out when none has it. A test whose samples do not
    // check out (OldBlobs::SamplesCheckOut), or whose workloads or Borg ratings
    // were lost beside readable samples, is left out too, its row appended to
    // `damaged` when given. False, and nothing appended, when a field is
    // missing or unreadable.
    static bool ImportOldTests(const OldTable& table, CIxoPerson& person,
                               std::list<CIxoCustomProtocol>& oldProtocols, std::list<R>& tests,
                               std::vector<int>* damaged = nullptr);

    // The same test: equal person ID, Created (exactly), Supervisor and AdditionalInfo.
    bool TestExists(const R& test, int personId) {
        return exists_.HasRow(personId, test.Created, test.Supervisor, test.AdditionalInfo);
    }

protected:
    CaIxoTestDataCtrl(CaIxoDatabase* db, const TestTableTexts& texts)
        : CaIxoDataCtrl<R>(db),
          texts_(texts),
          exists_(db, texts.exists),
          selectOfPerson_(SelectOfTests(texts, "PersonID = ?")),
          selectOfPersons_(SelectOfTests(texts, "PersonID IN (SELECT value FROM json_each(?))")),
          testsOfPerson_(db, selectOfPerson_.c_str()),
          testsOfPersons_(db, selectOfPersons_.c_str()),
          lists_(db, texts.selectLists) {
        this->CreateOrCount(texts_.table);
    }

    // Reads the tests of the persons, each person's ordered by Name (equal
    // names by ID), into cache[person ID]: a person with one statement, many
    // with one statement for all. A person without tests gets no entry; when
    // reading fails the cache is left as it was. `readKind` reads the kind's
    // columns, from column 8 on.
    bool LoadTestsOfPersonsWith(const std::vector<CIxoPerson*>& persons, TestCache<R>& cache,
                                const std::function<void(const SqliteStatement&, R&)>& readKind) {
        return ReadTestsOfPersons(testsOfPerson_, testsOfPersons_, persons, cache,
                                  [&](const SqliteStatement& row, R& test) {
                                      test.ID = row.ColumnInt(0);
                                      test.Created = row.ColumnDouble(2);
                                      test.Name = row.ColumnText(3);
                                      test.Supervisor = row.ColumnText(4);
                                      test.AdditionalInfo = row.ColumnText(5);
                                      test.PersonWeight = row.ColumnDouble(6);
                                      test.MaxHeartRate = row.ColumnInt(7);
                                      readKind(row, test);
                                      test.BorgOn = row.ColumnInt(row.ColumnCount() - 1) != 0;
                                  });
    }

    // Binds the kind's columns, which follow MaxHeartRate in the INSERT.
    virtual void AddKindColumns(RowBinder& row, const R& test) = 0;

    // Appends the stored lists to the record's. Borg ratings are read only for
    // a test that used the scale, unless a kind says otherwise.
    virtual void ReadLists(const SqliteStatement& row, R& test) {
        int col = 0;
        if (texts_.hasWorkloadInfo) BlobCodec::AppendDecoded(row.ColumnBlobView(col++), test.WorkloadInfo);
        if (ReadsBorgScaleAlways() || test.BorgOn)
            BlobCodec::AppendDecoded(row.ColumnBlobView(col), test.BorgScale);
        BlobCodec::AppendDecoded(row.ColumnBlobView(col + 1), test.Data);
    }
    virtual bool ReadsBorgScaleAlways() const { return false; }

private:
    static std::optional<int32_t> PersonIdOf(const R& test) {
        return test.Person ? std::optional<int32_t>(test.Person->ID) : std::nullopt;
    }
    // Equal names in ID order, as the PersonID index gives them: the same order
    // whether a person's list is read alone or with others.
    static std::string SelectOfTests(const TestTableTexts& texts, const char* persons) {
        return std::string("Select ") + texts.listColumns + " FROM " + texts.table.name + " WHERE " +
               persons + " ORDER BY PersonID, Name ASC, ID ASC";
    }

    const TestTableTexts texts_;
    KeptQuery exists_;
    const std::string selectOfPerson_;
    const std::string selectOfPersons_;
    // Prepared once: a synchronisation and a group's first comparison read the tests of
    // every member in turn.
    KeptQuery testsOfPerson_;
    KeptQuery testsOfPersons_;
    // A synchronisation reads the lists of every test it moves.
    KeptQuery lists_;
};
