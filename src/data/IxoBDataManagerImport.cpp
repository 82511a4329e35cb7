// The second half of the old-database import: protocols, tags, signals and per-person settings.
#include <algorithm>

#include "app/TextCtrl.h"
#include "base/TextFormat.h"
#include "base/UserPrompts.h"
#include "data/IxoBDataManager.h"
#include "data/IxoBDataManagerTables.h"
#include "data/old/OldTable.h"

int CIxoBDataManager::ImportTests(OldTableReader& reader, const std::string& oldFolder,
                                  std::list<CIxoGroup>& oldGroups, const ImportHooks& hooks, int oldPersonCount) {
    // An old protocol equal to a stored one is not stored again; it takes the stored one's ID.
    std::list<CIxoCustomProtocol> protocols;
    if (CIxoProtocolDataCtrl::ImportOldProtocols(reader, oldFolder, protocols)) {
        for (CIxoCustomProtocol& protocol : protocols) {
            auto equal = std::find_if(customProtocols_.begin(), customProtocols_.end(), [&](const auto& stored) {
                return stored.Name == protocol.Name && stored.Creator == protocol.Creator &&
                       stored.Mode == protocol.Mode && stored.Steps == protocol.Steps;
            });
            if (equal != customProtocols_.end())
                protocol.SetID(equal->ID);
            else
                protocolCtrl->Insert(protocol);
        }
    }
    std::vector<TestTag> tags;
    if (CIxoTagDataCtrl::ImportOldTags(reader, oldFolder, tags))
        for (TestTag& tag : tags)
            if (!TagExists(tag)) AddTag(tag);
    std::vector<TestSignal> signals;
    if (CIxoSignalsDataCtrl::ImportOldSignals(reader, oldFolder, signals))
        for (TestSignal& signal : signals)
            if (!SignalExists(signal)) AddSignal(signal);

    // A table that failed once is not asked again.
    bool settingsReadable = true;
    int position = 0;
    for (CIxoGroup& group : oldGroups) {
        const CIxoPerson* current = nullptr;
        try {
            if (hooks.status) hooks.status(TextCtrl::Instance().GetText("IxoBDataManager", "_Tests"));
            for (CIxoPerson& person : group.Members) {
                current = &person;
                if (hooks.yield) hooks.yield();
                if (hooks.progress) hooks.progress(position++, oldPersonCount);
                if (!settingsReadable) continue;
                CIxoTestSettings settings(nullptr);
                settingsReadable = CIxoTestSettingsDataCtrl::ImportOldTestSettings(reader, oldFolder, person, settings);
                // A person's stored settings are kept: the table holds one row per person.
                CIxoTestSettings stored(&person);
                if (settings.Person && !GetTestSettings(&stored) && !TestSettingsExist(settings))
                    AddTestSettings(&settings);
            }
        } catch (const std::exception&) {
            const std::string name = current ? current->FirstName + " " + current->LastName : std::string();
            UserPrompts::Instance().ShowMessage(
                FormatText(TextCtrl::Instance().GetText("IxoBDataManager", "_ErrorConverting"), {name}));
        }
    }
    return 1;
}
