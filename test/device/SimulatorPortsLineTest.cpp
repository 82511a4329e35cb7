#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "ergosim/PortsValue.h"
#include "support/TempDir.h"

namespace {

// What a program gets when a shell runs it with the simulator's line before it.
std::string PortsTheProgramGets(const std::string& line) {
    const ScopedEnv printed("ERGOSIM_LINE", line);
    const ScopedEnv none("TESVAL_PORTS", "");
    FILE* shell = ::popen("eval \"$ERGOSIM_LINE printenv TESVAL_PORTS\"", "r");
    if (!shell) return "(no shell)";
    std::string out;
    char buffer[256];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, shell)) out.append(buffer, n);
    ::pclose(shell);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

}  // namespace

// The line the simulator prints is pasted before the program; the program must get every port of it,
// and a program that reads the line itself (the multi-ergometer benchmark) gets what the shell gives.
TEST(SimulatorPortsLine, AShellPassesEveryPortToTheProgram) {
    const std::vector<std::vector<std::pair<int, std::string>>> cases = {
        {{1, "/dev/pts/7"}},
        {{1, "/dev/pts/7"}, {2, "/dev/pts/8"}, {3, "/dev/pts/9"}},
        {{5, "/tmp/odd $dir/`x`/\"q\"\\b"}},
    };
    for (const auto& ports : cases) {
        const std::string line = ergosim::PortsAssignment(ports);
        EXPECT_EQ(line.rfind("TESVAL_PORTS=", 0), 0u) << line;
        EXPECT_EQ(PortsTheProgramGets(line), ergosim::PortsValue(ports)) << line;
        EXPECT_EQ(ergosim::PortsValueOfAssignment(line), ergosim::PortsValue(ports)) << line;
    }
    for (const char* notAnAssignment : {"/dev/pts/7", "TESVAL_PORTS=COM1=/dev/pts/7", "TESVAL_PORTS=\"a\"b\""})
        EXPECT_EQ(ergosim::PortsValueOfAssignment(notAnAssignment), std::nullopt) << notAnAssignment;
}
