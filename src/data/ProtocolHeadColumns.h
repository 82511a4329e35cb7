#pragma once
// Both protocol tables of the aerobic tests start with ID, Created, Name,
// Creator, AdditionalInfo and Mode.
#include "data/SqliteStatement.h"

template <class P>
void ReadProtocolHead(const SqliteStatement& row, P& p) {
    p.ID = row.ColumnInt(0);
    p.Created = row.ColumnDouble(1);
    p.Name = row.ColumnText(2);
    p.Creator = row.ColumnText(3);
    p.AdditionalInfo = row.ColumnText(4);
    p.Mode = row.ColumnInt(5);
}
