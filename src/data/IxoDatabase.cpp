#include "data/IxoDatabase.h"

#include <sqlite3.h>

void CaIxoDatabase::ShowLastError() { prompts_.ShowMessage(sqlite3_errmsg(GetHandle())); }
