#include "data/IxoPerson.h"

#include "app/DateTime.h"

CIxoPerson::CIxoPerson(CIxoGroup* group) : Group(group), Created(DateTime::Now()) {}
