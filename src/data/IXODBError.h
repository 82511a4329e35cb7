#pragma once
#include <exception>
#include <string>
#include <utility>

// The database layer's exception; the browser shows its message.
class IXODBError : public std::exception {
public:
    explicit IXODBError(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};
