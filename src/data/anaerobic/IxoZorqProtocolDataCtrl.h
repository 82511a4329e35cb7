#pragma once
#include <list>
#include <optional>

#include "data/anaerobic/IxoTesvalZorqProtocol.h"
#include "data/IxoDataCtrl.h"

// The table of anaerobic protocols; its changes are never counted.
class CIxoZorqProtocolDataCtrl : public CaIxoDataCtrl<CIxoTesvalZorqProtocol> {
public:
    explicit CIxoZorqProtocolDataCtrl(CaIxoDatabase* db);

    // Stores the protocol under the next free ID; on success the record takes
    // that ID and its Created (now, when it was 0).
    bool Insert(CIxoTesvalZorqProtocol& protocol) override;
    bool Delete(CIxoTesvalZorqProtocol& protocol) override;
    // Rewrites every column of the row with the protocol's ID.
    bool Update(CIxoTesvalZorqProtocol& protocol) override;

    // Replaces the list's contents by every stored protocol, ordered by Name.
    bool ReadAll(std::list<CIxoTesvalZorqProtocol>& protocols);
    // An equal row: every field but ID, Created and the brake weights' values
    // (their number counts). The ID of the first such row, if any.
    std::optional<int32_t> FindEqual(const CIxoTesvalZorqProtocol& protocol);
};
