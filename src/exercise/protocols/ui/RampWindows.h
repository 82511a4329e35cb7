#pragma once
// The main window's entries for the incremental test's windows.
struct WindowContext;

// The protocol list; with context.showRun the Run button is shown and, on
// Accepted, context.protocol is the chosen cached protocol.
int RunIncrementalProtocolList(WindowContext& context);
