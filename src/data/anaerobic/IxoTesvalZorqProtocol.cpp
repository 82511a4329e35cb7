/*
 * Stamps a new protocol with the current time, which SetCreated can replace.
 */
#include "data/anaerobic/IxoTesvalZorqProtocol.h"

#include "base/DateTime.h"

CIxoTesvalZorqProtocol::CIxoTesvalZorqProtocol() : Created(DateTime::Now()) {}
