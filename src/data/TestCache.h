#pragma once
#include <list>
#include <map>

// A person's tests of one kind, keyed by person ID. A list, so that cached
// tests keep their addresses.
template <class R>
using TestCache = std::map<int, std::list<R>>;
