#pragma once
// Export and clipboard texts split for comparing line by line.
#include <string>
#include <vector>

// The text cut after each '\n', which stays with its line; a last line
// without one is kept.
inline std::vector<std::string> LinesKeepingBreaks(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end + 1 - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// The text's lines without their '\n'.
inline std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}
