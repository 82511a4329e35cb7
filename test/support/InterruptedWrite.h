#pragma once
// A database file as a write that was interrupted (a crash, a power cut)
// leaves it: its journal beside it, and the file itself already changed, so
// that the next connection must undo the change from the journal before it
// reads anything.
#include <string>

#include "support/ChildProcess.h"

// Runs `change` and then more than SQLite's cache holds, in one transaction, in
// a child that took `setup` on (the user whose program was writing) and ends
// without commit or rollback. What went wrong; empty when the journal was left
// and the file had grown.
std::string LeaveInterruptedWrite(const std::string& path, const std::string& change,
                                  const ChildSetup& setup);
