#include "anaerobic/run/IxoTesvalZorqProtocol.h"

#include "app/DateTime.h"

CIxoTesvalZorqProtocol::CIxoTesvalZorqProtocol() : Created(DateTime::Now()) {}
