#pragma once
// A person's stored tests of every kind by what makes two of them one test
// when another file's tests are added (Created, Supervisor and
// AdditionalInfo), read with one statement for many persons instead of one
// question per test and kind. A synchronisation that finds every test of a
// person present reads neither the person's lists nor asks for each test.
#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/CtrlStatement.h"
#include "data/TestKind.h"

class CIxoBaseTest;

class StoredTestKeys {
public:
    // Reads the rows of every person in `personIds` from every test table into
    // keys[ID] (empty for a person without tests), replacing what those entries
    // held; false, with nothing kept for those persons, when the reading failed
    // (shown).
    static bool ReadEach(KeptQuery& query, const std::vector<int>& personIds,
                         std::unordered_map<int, StoredTestKeys>& keys);

    bool Any(TestKind kind) const { return Begin(kind) != End(kind); }

    // True only when the kind's existence check for `test` (with that person
    // ID) finds a row among those read; false may still find one.
    bool Holds(TestKind kind, const CIxoBaseTest& test) const;

    // Whether every row of `kind` read here, as a list read gives it, is held by `other`.
    bool AllHeldBy(TestKind kind, const StoredTestKeys& other) const;

    // The statement ReadEach runs, for a KeptQuery on the file to read.
    static const char* const kQuery;

private:
    struct Row {
        int kind = 0;
        // Whether the existence check, which compares the stored values
        // themselves, finds this row for a record with the values below:
        // Created a number, both texts stored as the same text.
        bool comparable = false;
        // As a list read gives them to a record.
        double created = 0;
        std::string supervisor;
        std::string additionalInfo;
    };
    using Rows = std::vector<Row>;

    Rows::const_iterator Begin(TestKind kind) const { return rows_.begin() + Offset(kindBegin_, kind); }
    Rows::const_iterator End(TestKind kind) const {
        return Begin(static_cast<TestKind>(static_cast<int>(kind) + 1));
    }
    Rows::const_iterator ComparableEnd(TestKind kind) const {
        return rows_.begin() + Offset(comparableEnd_, kind);
    }
    static std::ptrdiff_t Offset(const std::array<size_t, 9>& offsets, TestKind kind) {
        return static_cast<std::ptrdiff_t>(offsets[static_cast<size_t>(kind)]);
    }
    bool Holds(TestKind kind, double created, const std::string& supervisor,
               const std::string& additionalInfo) const;
    // Orders the rows read and finds where each kind's begin.
    void Index();

    // By kind; within a kind the comparable rows first, ordered by Created.
    Rows rows_;
    // Where each kind's rows begin (the ninth: the end) and its comparable rows end.
    std::array<size_t, 9> kindBegin_{};
    std::array<size_t, 9> comparableEnd_{};
};
