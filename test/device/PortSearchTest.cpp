/*
 * Checks how a port search turns a fake lister's ports into two views: a fixed list of 255 names,
 * and one row for each COM entry found. One test pins the plain names with an empty lister; the
 * other feeds in unsorted, duplicate, unnamed and high-numbered ports and compares both views.
 */
#include <gtest/gtest.h>

#include "device/PortSearch.h"
#include "support/FakePortLister.h"

namespace {

std::vector<std::string> RowTexts(const PortSearchResult& result) {
    std::vector<std::string> rows;
    for (const auto& row : result.rows) rows.push_back(row.portName + " | " + row.friendlyName);
    return rows;
}

}  // namespace

TEST(PortSearch, WithoutPortsListsThePlainNames) {
    FakePortLister lister;
    const auto result = SearchPorts(lister);
    // Fatal on mismatch, because the element accesses below need a filled list.
    ASSERT_EQ(result.names.size(), 255u);
    EXPECT_EQ(result.names.front(), "COM1");
    // The index is the port number minus one.
    EXPECT_EQ(result.names[11], "COM12");
    EXPECT_EQ(result.names.back(), "COM255");
    EXPECT_TRUE(result.rows.empty());
}

TEST(PortSearch, PresentPortsCarryTheirFriendlyNamesInPortOrder) {
    // As text COM12 sorts before COM3, so only ordering by number gives the rows expected below.
    FakePortLister lister({NamedPort("COM12", "USB Serial C"), NamedPort("COM3", "USB Serial A"),
                           NamedPort("LPT1", "Printer Port"), NamedPort("COM7", "USB Serial B"),
                           NamedPort("COM5", "", true), NamedPort("COM9", "First"), NamedPort("COM9", "Second"),
                           NamedPort("COM1", ""), NamedPort("COM300", "Far Away")});
    const auto result = SearchPorts(lister);
    // Both COM9 entries keep their listed order, and COM300 gets a row although the names end at
    // COM255.
    EXPECT_EQ(RowTexts(result), (std::vector<std::string>{"COM1 | ", "COM3 | USB Serial A", "COM5 | ERROR",
                                                          "COM7 | USB Serial B", "COM9 | First", "COM9 | Second",
                                                          "COM12 | USB Serial C", "COM300 | Far Away"}));
    ASSERT_EQ(result.names.size(), 255u);
    EXPECT_EQ(result.names[0], "COM1") << "a port without a name keeps its plain entry";
    EXPECT_EQ(result.names[2], "COM3 - USB Serial A");
    EXPECT_EQ(result.names[4], "COM5 - ERROR");
    EXPECT_EQ(result.names[6], "COM7 - USB Serial B");
    EXPECT_EQ(result.names[8], "COM9 - Second") << "the name read last wins";
    EXPECT_EQ(result.names[11], "COM12 - USB Serial C");
    for (const auto& name : result.names) EXPECT_EQ(name.find("LPT"), std::string::npos);
}
