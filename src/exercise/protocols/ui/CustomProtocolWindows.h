#pragma once
// The main window's entry for the custom protocols: the list, which runs a
// test of the chosen protocol itself.
struct WindowContext;

int RunCustomProtocolList(WindowContext& context);
