#pragma once
// The program-wide trace log of the ergometer link and the tests. It accepts
// every line and keeps none: the traces are not shown anywhere, with or
// without "-debug".
#include <string_view>

class CIxoLogCtrl {
public:
    static CIxoLogCtrl& Instance() {
        static CIxoLogCtrl log;
        return log;
    }

    void Write(std::string_view) {}
};
