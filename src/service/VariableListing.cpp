/*
 * Cuts a listing into name and value pairs, working on a copy that is shortened from the front.
 */
#include "service/VariableListing.h"

std::vector<std::pair<std::string, std::string>> SplitVariableListing(const std::string& listing) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string rest = listing;
    while (rest.size() > 1) {
        const size_t cr = rest.find('\r');
        if (cr != std::string::npos) {
            const std::string line = rest.substr(0, cr + 1);
            const size_t eq = line.find('=');
            const std::string name = eq == std::string::npos ? std::string() : line.substr(0, eq);
            // Only the first "=" splits, so "a=b=c" gives "a" and "b=c". A line without "=" gets
            // an empty name and its text as value.
            const std::string value = eq == std::string::npos ? line : line.substr(eq + 1);
            pairs.emplace_back(name, value.substr(0, value.size() - 1));
            const size_t crlf = rest.find("\r\n");
            rest = crlf == std::string::npos ? rest.substr(1) : rest.substr(crlf + 2);
        } else if (const size_t eq = rest.find('='); eq != std::string::npos) {
            pairs.emplace_back(rest.substr(0, eq), rest.substr(eq + 1));
            rest.clear();
        } else {
            // Remaining text with neither CR nor "=" is dropped.
            break;
        }
    }
    return pairs;
}
