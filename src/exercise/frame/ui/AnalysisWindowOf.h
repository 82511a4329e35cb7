#pragma once
// Which analysis window shows a stored test of each kind. The two enums keep
// orders of their own, so everything that opens a test's analysis by its kind
// asks here rather than relying on their values.
#include "base/ui/WindowContext.h"
#include "data/TestKind.h"

// An anaerobic test's own window is its bout analysis; the quick start opens
// the single-bout Wingate window instead where the old style asks for it.
// Throws std::invalid_argument for a value that is no kind.
AnalysisWindow AnalysisWindowOf(TestKind kind);
