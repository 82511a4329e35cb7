#pragma once
#include <string>

#include "data/IxoProtocols.h"

// An incremental protocol starting at 50 W and rising by 25 W every minute.
inline CIxoRampProtocol StepProtocol(const std::string& name) {
    CIxoRampProtocol protocol;
    protocol.Name = name;
    protocol.StartWorkload = 50;
    protocol.StepWorkload = 25;
    protocol.StepDuration = 60;
    return protocol;
}
