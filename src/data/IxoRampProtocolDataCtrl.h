#pragma once
#include <list>

#include "data/IxoDataCtrl.h"
#include "data/IxoProtocols.h"

// The table of incremental protocols. Ramp tests refer to a protocol by its ID.
class CIxoRampProtocolDataCtrl : public CaIxoDataCtrl<CIxoRampProtocol> {
public:
    explicit CIxoRampProtocolDataCtrl(CaIxoDatabase* db);

    // Stores the protocol under the next free ID; on success the record takes
    // that ID and its Created (now, when it was 0).
    bool Insert(CIxoRampProtocol& protocol) override;
    bool Delete(CIxoRampProtocol& protocol) override;
    // Rewrites every column of the row with the protocol's ID.
    bool Update(CIxoRampProtocol& protocol) override;

    // Appends every stored protocol, ordered by Name; the list is not emptied.
    bool LoadProtocols(std::list<CIxoRampProtocol>& protocols);
    // How many ramp tests use the protocol.
    int CountTestsOfProtocol(const CIxoRampProtocol& protocol);
};
