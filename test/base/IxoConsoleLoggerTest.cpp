#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <thread>

#include "base/IxoConsoleLogger.h"

namespace {

std::string Contents(std::FILE* f) {
    std::rewind(f);
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    return out;
}

}  // namespace

TEST(IxoConsoleLogger, WritesOnlyOnceEnabled) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    CIxoConsoleLogger logger(out);
    logger.Write("Enabling Search");
    EXPECT_EQ(Contents(out), "");
    logger.Enable();
    logger.Enable();
    logger.Write("Enabling Search");
    logger.Write("");
    logger.Write("Disabling Search");
    EXPECT_EQ(Contents(out), "Enabling Search\n\nDisabling Search\n");
    std::fclose(out);
}

TEST(IxoConsoleLogger, LinesFromManyThreadsStayWhole) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    CIxoConsoleLogger logger(out);
    logger.Enable();
    constexpr int kThreads = 8, kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const std::string line = "thread " + std::to_string(t) + " " + std::string(200, static_cast<char>('a' + t));
            for (int i = 0; i < kLines; ++i) logger.Write(line);
        });
    for (auto& th : threads) th.join();

    std::istringstream lines(Contents(out));
    std::map<std::string, int> counts;
    for (std::string line; std::getline(lines, line);) ++counts[line];
    ASSERT_EQ(counts.size(), static_cast<size_t>(kThreads));
    for (const auto& [line, count] : counts) {
        EXPECT_EQ(line.size(), 209u) << line;
        EXPECT_EQ(count, kLines);
    }
    std::fclose(out);
}
