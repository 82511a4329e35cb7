#pragma once
// Reads each old table in a process of its own, the old-table reader program
// beside this one, and takes the table from its record stream. pxlib may loop
// for ever or crash on a damaged file; here that costs a table, which fails
// with OldTableError (TimedOut, Crashed), never the program or its window.
#include <chrono>
#include <functional>
#include <string>

#include "data/old/OldTable.h"

class ChildOldTableReader : public OldTableReader {
public:
    // How long one table may take: generous, since a large table on a slow
    // disk takes seconds; only a reader that is stuck meets it. It counts the
    // reading only: time spent in the yield, where the user may hold a file
    // dialog open, does not count.
    struct TimeCap {
        std::chrono::milliseconds base{5000};
        std::chrono::milliseconds perMegabyte{3000};  // of the table's files together

        // The cap new readers take; process-wide so that a test can shorten the import's.
        static TimeCap Current();
        static void SetCurrent(const TimeCap& cap);
    };
    // Told when a table's blob file fails its check and its blobs read as lost.
    using BlobFileWarning = std::function<void(const std::string& table)>;
    // Called every few milliseconds while a table is read, so a window stays responsive.
    using Yield = std::function<void()>;
    // The clock the time cap is measured on; the steady clock when empty.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    ChildOldTableReader(BlobFileWarning warning = {}, Yield yield = {}, TimeCap cap = TimeCap::Current(),
                        std::string program = DefaultProgram(), Clock clock = {});

    std::unique_ptr<OldTable> Open(const std::string& folder, const std::string& name) override;

    // "tesval-oldtables" in the folder of the running program.
    static std::string DefaultProgram();
    // The time cap of the table `name` in `folder`, by the size of its files.
    std::chrono::milliseconds CapOf(const std::string& folder, const std::string& name) const;

private:
    BlobFileWarning warning_;
    Yield yield_;
    TimeCap cap_;
    std::string program_;
    Clock clock_;
};
