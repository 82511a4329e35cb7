#pragma once
// The country list: pairs of a stored key (kept in the settings) and a display
// text (kept in a person's Country), in list order.
#include <string>
#include <vector>

class DBLMapper {
public:
    static DBLMapper& GetInstance();

    // Exact, case-sensitive; "" when not listed.
    std::string GetValue(const std::string& key) const;
    std::string GetKey(const std::string& displayText) const;

    // Display texts in list order, for combo boxes.
    const std::vector<std::string>& DisplayTexts() const { return texts_; }
    size_t Count() const { return keys_.size(); }

private:
    DBLMapper();
    std::vector<std::string> keys_;
    std::vector<std::string> texts_;
};
