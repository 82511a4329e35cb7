/*
 * Stamps a new protocol with the time of its construction.
 */
#include "anaerobic/run/IxoTesvalZorqProtocol.h"

#include "base/DateTime.h"

CIxoTesvalZorqProtocol::CIxoTesvalZorqProtocol() : Created(DateTime::Now()) {}
