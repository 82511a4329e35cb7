#include "data/IxoLastObject.h"

#include "base/DateTime.h"

// Stamps a new entry with the current time; the rest keeps its defaults.
CIxoLastObject::CIxoLastObject() : Created(DateTime::Now()) {}
