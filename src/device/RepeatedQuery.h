#pragma once
#include <string>

#include "device/ComPortConnection.h"

// Writes the command and reads the reply, up to `tries` times, until a reply
// is not empty; returns the last reply ("" after only silence).
std::string AskUntilAnswered(ComPortConnection& connection, const std::string& command, int tries);
