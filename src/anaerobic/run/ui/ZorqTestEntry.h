#pragma once
struct WindowContext;

// The main window's anaerobic test: the protocol selection for the context's
// person, then the run window on the chosen protocol with the person's stored
// settings. Accepted when a protocol was chosen.
int RunZorqTest(WindowContext& context);
