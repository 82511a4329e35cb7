#pragma once
#include <list>

#include "data/IxoDataCtrl.h"
#include "data/IxoProtocols.h"

// The table of custom protocols. Custom tests refer to a protocol by its ID.
class OldTableReader;

class CIxoProtocolDataCtrl : public CaIxoDataCtrl<CIxoCustomProtocol> {
public:
    explicit CIxoProtocolDataCtrl(CaIxoDatabase* db);

    // Stores the protocol under the next free ID; on success the record takes
    // that ID and its Created (now, when it was 0).
    bool Insert(CIxoCustomProtocol& protocol) override;
    bool Delete(CIxoCustomProtocol& protocol) override;
    // The table has no update.
    bool Update(CIxoCustomProtocol&) override { return true; }

    // Appends every stored protocol, ordered by Name; the list is not emptied.
    bool LoadProtocols(std::list<CIxoCustomProtocol>& protocols);
    // Appends every protocol of the old table "ProtoR30" in `folder`, created
    // now; false when it cannot be read.
    static bool ImportOldProtocols(OldTableReader& reader, const std::string& folder,
                                   std::list<CIxoCustomProtocol>& protocols);
    // How many custom tests use the protocol.
    int CountTestsOfProtocol(const CIxoCustomProtocol& protocol);
};
