#pragma once
#include "anaerobic/Task.h"

// A task meant to be run by a Timer on every period.
class TimerTask : public Task {};
