// The protocol lists and their tables.
#include "data/IxoBDataManager.h"
#include "data/IxoBDataManagerTables.h"

namespace {

// Compares five descriptive fields and leaves out the ID, so a protocol that was never stored can
// still be found equal to a listed one.
template <class P>
bool SameContent(const P& a, const P& b) {
    return a.Name == b.Name && a.Creator == b.Creator && a.AdditionalInfo == b.AdditionalInfo && a.Mode == b.Mode &&
           a.Created == b.Created;
}

// On a match the caller's protocol takes the ID of the first equal one in the list. Without a
// match it stays unchanged, so the ID means something only after true.
template <class P>
bool FindByContent(const std::list<P>& listed, P& protocol) {
    for (const P& p : listed) {
        if (SameContent(p, protocol)) {
            protocol.ID = p.ID;
            return true;
        }
    }
    return false;
}

// Stores the protocol and lists a copy.
template <class P, class Ctrl>
P* StoreAndList(Ctrl& ctrl, std::list<P>& listed, P& protocol) {
    // The insert goes first, so that the listed copy has whatever the insert wrote into the
    // protocol, and a failed insert leaves the list as it was.
    if (!ctrl.Insert(protocol)) return nullptr;
    return &listed.emplace_back(protocol);
}

// Deletes the row of a listed protocol and unlists it.
template <class P, class Ctrl>
bool DeleteAndUnlist(Ctrl& ctrl, std::list<P>& listed, P* protocol) {
    if (!protocol || !ctrl.Delete(*protocol)) return false;
    // The match is by address, so callers must pass the listed element itself and not a copy. That
    // element is destroyed here, and the pointer may only be compared afterwards.
    listed.remove_if([&](const P& p) { return &p == protocol; });
    return true;
}

// Rewrites the protocol's row, then the listed protocol of its ID; a failed
// write changes neither.
template <class P, class Ctrl>
bool UpdateAndRelist(Ctrl& ctrl, std::list<P>& listed, const P& protocol) {
    // The write works on a copy because the caller's protocol is const. The listed element is then
    // assigned in place, which keeps its address and with it the Protocol pointers of the cached
    // tests.
    P row = protocol;
    if (!ctrl.Update(row)) return false;
    for (P& p : listed)
        if (p.ID == protocol.ID) p = protocol;
    return true;
}

}  // namespace

// Clears the pointer in cached tests that still name a deleted protocol. The protocol is already
// gone when this runs, so its address is compared and never followed.
template <class R, class P>
void CIxoBDataManager::ForgetProtocol(const P* protocol) {
    for (auto& [personId, tests] : Cache<R>())
        for (R& test : tests)
            if (test.Protocol == protocol) test.Protocol = nullptr;
}

bool CIxoBDataManager::AddCustomProtocol(CIxoCustomProtocol& p) {
    return StoreAndList(*protocolCtrl, customProtocols_, p) != nullptr;
}

bool CIxoBDataManager::AddRampProtocol(CIxoRampProtocol& p) {
    return StoreAndList(*rampProtocolCtrl, rampProtocols_, p) != nullptr;
}

// Returns a copy of the listed protocol, or a default one when the insert failed.
CIxoTesvalZorqProtocol CIxoBDataManager::AddZorqProtocol(CIxoTesvalZorqProtocol& p) {
    const CIxoTesvalZorqProtocol* listed = StoreAndList(*zorqProtocolCtrl, zorqProtocols_, p);
    return listed ? *listed : CIxoTesvalZorqProtocol();
}

bool CIxoBDataManager::DeleteCustomProtocol(CIxoCustomProtocol* p) {
    // The row goes first, then the list entry, then the references in cached tests. When the row
    // cannot be deleted, the other two stay as they are.
    if (!DeleteAndUnlist(*protocolCtrl, customProtocols_, p)) return false;
    ForgetProtocol<CIxoCustom>(p);
    return true;
}

bool CIxoBDataManager::DeleteRampProtocol(CIxoRampProtocol* p) {
    if (!DeleteAndUnlist(*rampProtocolCtrl, rampProtocols_, p)) return false;
    ForgetProtocol<CIxoRamp>(p);
    return true;
}

bool CIxoBDataManager::DeleteZorqProtocol(CIxoTesvalZorqProtocol* p) {
    if (!DeleteAndUnlist(*zorqProtocolCtrl, zorqProtocols_, p)) return false;
    ForgetProtocol<CIxoTesvalZorqTest>(p);
    return true;
}

bool CIxoBDataManager::UpdateRampProtocol(const CIxoRampProtocol& p) {
    return UpdateAndRelist(*rampProtocolCtrl, rampProtocols_, p);
}
bool CIxoBDataManager::UpdateZorqProtocol(const CIxoTesvalZorqProtocol& p) {
    return UpdateAndRelist(*zorqProtocolCtrl, zorqProtocols_, p);
}

bool CIxoBDataManager::FindCustomProtocol(CIxoCustomProtocol& p) { return FindByContent(customProtocols_, p); }
bool CIxoBDataManager::FindRampProtocol(CIxoRampProtocol& p) { return FindByContent(rampProtocols_, p); }
bool CIxoBDataManager::ZorqProtocolExists(CIxoTesvalZorqProtocol& p) {
    // Asks the table instead of the loaded list, unlike the two lookups above, but hands the ID to
    // the caller in the same way.
    const std::optional<int32_t> id = zorqProtocolCtrl->FindEqual(p);
    if (id) p.ID = *id;
    return id.has_value();
}

int CIxoBDataManager::CountCustomTestsOfProtocol(CIxoCustomProtocol p) { return protocolCtrl->CountTestsOfProtocol(p); }
int CIxoBDataManager::CountRampTestsOfProtocol(const CIxoRampProtocol& p) {
    return rampProtocolCtrl->CountTestsOfProtocol(p);
}
// These tests are counted by the control of the test table, while the other two kinds are counted
// by their protocol controls.
int CIxoBDataManager::CountZorqTestsOfProtocol(const CIxoTesvalZorqProtocol& p) {
    return zorqTestCtrl->CountTestsOfProtocol(p);
}
