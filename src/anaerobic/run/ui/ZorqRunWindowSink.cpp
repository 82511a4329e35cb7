/*
 * Holds the one process-wide pointer to the open run window's sink.
 */
#include "anaerobic/run/ui/ZorqRunWindowSink.h"

namespace {
ZorqRunWindowSink* g_open = nullptr;
}

ZorqRunWindowSink* ZorqRunWindowSink::Open() { return g_open; }

void ZorqRunWindowSink::SetOpen(ZorqRunWindowSink* sink) { g_open = sink; }
