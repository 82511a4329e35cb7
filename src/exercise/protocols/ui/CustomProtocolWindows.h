#pragma once
// The main window's entry for the custom protocols: the list, and a test of
// the protocol chosen there.
#include <functional>

class CIxoCustomProtocol;
struct WindowContext;

// Runs a test of the protocol for context.person modally; answers the run window's result.
using CustomRunWindowOpener = std::function<int(WindowContext& context, const CIxoCustomProtocol& protocol)>;

// Shows the list until its Close, or until a run window closes with OK (then
// answers Accepted). Each Run checks the ergometer first and, when it answers,
// runs the test through `runWindow` (RunCustomProtocolWindow by default); the
// list then comes back refreshed.
int RunCustomProtocolList(WindowContext& context, const CustomRunWindowOpener& runWindow = {});
