#include "data/IxoPerson.h"

#include "base/DateTime.h"

// Sets the group pointer only; the group's member list stays unchanged.
CIxoPerson::CIxoPerson(CIxoGroup* group) : Group(group), Created(DateTime::Now()) {}
