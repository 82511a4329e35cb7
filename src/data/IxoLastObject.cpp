#include "data/IxoLastObject.h"

#include "app/DateTime.h"

CIxoLastObject::CIxoLastObject() : Created(DateTime::Now()) {}
