#pragma once
#include "anaerobic/runframe/Task.h"

// A task meant to be run by a Timer on every period.
class TimerTask : public Task {};
