#pragma once
// Until the analysis and comparison windows exist: a modeless window that
// names what the real one would show and records it as last used where the
// real one does. It holds IDs only and deletes itself when closed.
#include "app/ui/WindowFactory.h"

WindowFactory::WindowBuilder AnalysisStandIn(AnalysisWindow window);
