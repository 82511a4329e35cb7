// Any file handed to the program as its database: opening it, building the
// tables and reading every person's tests either works or fails with a
// message, never with a crash or undefined behaviour.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "data/IxoBDataManager.h"
#include "data/IxoDatabase_BDE.h"

namespace {

// Drops every message, since a damaged file being refused with one is an accepted outcome here,
// not a finding.
class SilentPrompts : public UserPrompts {
public:
    using UserPrompts::ShowMessage;
    void ShowMessage(const std::string&) override {}
};

template <class Read>
void ReadEveryPerson(CIxoBDataManager& manager, Read read) {
    // NextGroup takes no position, so the manager keeps the place in the walk; a read callback
    // must not start a group walk of its own.
    for (CIxoGroup* group = manager.FirstGroup(); group; group = manager.NextGroup())
        for (CIxoPerson& person : group->Members) read(&person);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("fuzz.s3db", data, size);
    // Declared before the database, which is constructed with it, so that it is destroyed after
    // it.
    SilentPrompts prompts;
    UserPrompts::Install(&prompts);
    auto database = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0", prompts);
    database->SetBusyLimit(0);
    if (database->Open(path)) {
        // The manager takes over the database and ends with this block, while the prompts are
        // still installed.
        CIxoBDataManager manager(std::move(database));
        ReadEveryPerson(manager, [&](CIxoPerson* person) {
            // Listing the tests and loading each one's data are separate reads; the load results
            // are dropped because failing on damaged data is allowed.
            for (auto& test : manager.GetAstrandTests(person)) (void)manager.LoadAstrandTestData(test);
            for (auto& test : manager.GetCustomTests(person)) (void)manager.LoadCustomTestData(test);
            for (auto& test : manager.GetManualTests(person)) (void)manager.LoadManualTestData(test);
            for (auto& test : manager.GetPWCTests(person)) (void)manager.LoadPWCTestData(test);
            for (auto& test : manager.GetWHOTests(person)) (void)manager.LoadWHOTestData(test);
            for (auto& test : manager.GetYMCATests(person)) (void)manager.LoadYMCATestData(test);
            for (auto& test : manager.GetRampTests(person)) (void)manager.LoadRampTestData(test);
            for (auto& test : manager.GetZorqTests(person)) (void)manager.LoadZorqBouts(test);
        });
    }
    // The installed pointer refers to a local, so it is cleared before this call returns.
    UserPrompts::Install(nullptr);
    return 0;
}
