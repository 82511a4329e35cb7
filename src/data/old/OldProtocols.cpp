#include <cstring>

#include "base/DateTime.h"
#include "data/IxoProtocolDataCtrl.h"
#include "data/old/OldTable.h"

namespace {

uint32_t ReadUint32(const OldBlob& blob, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | blob[at + static_cast<size_t>(i)];
    return v;
}

// The blob holds the mode letter, then whole 8-byte steps; a cut last step is dropped.
void ReadModeAndSteps(const OldBlob& blob, CIxoCustomProtocol& protocol) {
    if (blob.empty()) return;
    const char* modes = "PFVW";
    if (const char* at = blob[0] ? std::strchr(modes, blob[0]) : nullptr) protocol.SetMode(static_cast<int>(at - modes));
    for (size_t at = 1; at + 8 <= blob.size(); at += 8)
        protocol.Steps.emplace_back(ReadUint32(blob, at), ReadUint32(blob, at + 4));
}

}  // namespace

bool CIxoProtocolDataCtrl::ImportOldProtocols(OldTableReader& reader, const std::string& folder,
                                              std::list<CIxoCustomProtocol>& protocols) {
    const double now = DateTime::Now();
    return ReadOldTable(reader, folder, "ProtoR30", [&](const OldTable& table) {
        std::list<CIxoCustomProtocol> read;
        for (int r = 0; r < table.RowCount(); ++r) {
            CIxoCustomProtocol& p = read.emplace_back();
            p.SetOldID(table.AsString(r, "ID"));
            p.SetName(table.AsString(r, "Name"));
            p.SetCreator(table.AsString(r, "Creator"));
            p.SetAdditionalInfo(table.AsString(r, "ProtocolInfo"));
            p.SetCreated(now);
            ReadModeAndSteps(table.AsBlob(r, "DataFile"), p);
        }
        protocols.splice(protocols.end(), read);
    });
}
