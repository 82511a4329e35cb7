#pragma once
#include <stdexcept>

// The database layer's exception; the browser shows its text.
class IXODBError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
