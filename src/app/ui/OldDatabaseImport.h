#pragma once
// The main window's import of an old Paradox database: the dialog, the import
// and the reload.
#include <functional>

class TDBConvertForm;
struct WindowContext;

// Shows the dialog modally (through `runDialog`, exec() by default) and, on
// Convert, imports the chosen folder. The change poll is off meanwhile.
// While one runs, another call does nothing and answers Rejected.
int RunOldDatabaseImport(WindowContext& context, const std::function<int(TDBConvertForm&)>& runDialog = {});
