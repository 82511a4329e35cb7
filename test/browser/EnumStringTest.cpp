/*
 * Checks the list behind the quick search for persons, which is both a sorted collection and an
 * enumerator with a position. AddObject and AddObjects put texts with their persons in order,
 * Next, Skip, Reset and Clone work on the position, and FindPerson looks for a person by the start
 * of the name. The list keeps plain pointers, so the fixture's group owns the persons and has to
 * outlive the searches.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "browser/EnumString.h"
#include "data/IxoGroup.h"
#include "data/IxoPerson.h"

namespace {

class EnumStringTest : public ::testing::Test {
protected:
    // Tests hold the returned reference while adding further persons, so Members must not move its
    // elements when it grows.
    CIxoPerson& Person(const std::string& first, const std::string& last) {
        CIxoPerson& person = group.Members.emplace_back(&group);
        person.FirstName = first;
        person.LastName = last;
        return person;
    }
    // Call it when the names and the group's name are set, because the text is made here, once per
    // person.
    void AddAll() {
        for (CIxoPerson& person : group.Members) list.AddObject(QuickSearchText(person), &person);
    }
    // Starts from the beginning whatever was read before, and leaves the position at the end. The
    // limit of 100 covers the largest list here, 63 entries.
    std::vector<std::string> All(TEnumString& from) {
        std::vector<std::string> texts;
        from.Reset();
        from.Next(100, texts);
        return texts;
    }

    CIxoGroup group;
    TEnumString list;
};

TEST_F(EnumStringTest, EntriesAreInCaseInsensitiveOrderWithEqualTextsInTheirOrderOfAdding) {
    group.Name = "Club";
    // This text and "Anna berg" are equal apart from case, so only the order of adding can decide
    // between them.
    CIxoPerson& first = Person("anna", "Berg");
    Person("\xC3\x85sa", "Holm");  // Å sorts after the ASCII letters
    Person("Bo", "Ek");
    CIxoPerson& second = Person("Anna", "berg");
    AddAll();
    EXPECT_EQ(All(list), (std::vector<std::string>{"anna Berg (Club)", "Anna berg (Club)", "Bo Ek (Club)",
                                                   "\xC3\x85sa Holm (Club)"}));
    // Of two equal texts the first in list order wins.
    EXPECT_EQ(list.FindPerson("ANNA B"), &first);
    EXPECT_NE(list.FindPerson("anna"), &second);
}

TEST_F(EnumStringTest, FindPersonMatchesTheStartOfFirstNameLastNameAndGroup) {
    group.Name = "Club";
    CIxoPerson& eva = Person("Eva", "Lund");
    CIxoPerson& asa = Person("\xC3\x85sa", "Holm");
    AddAll();
    struct Case {
        std::string text;
        CIxoPerson* found;
    };
    // "lund" is inside the text but not at its start, an empty text finds nobody rather than the
    // first entry, and a text longer than the person's finds nothing. Unlike the contents list's
    // comparison, the search also matches å with Å.
    for (const Case& c : {Case{"ev", &eva}, Case{"EVA L", &eva}, Case{"eva lund (club)", &eva},
                          Case{"\xC3\xA5sa", &asa}, Case{"lund", nullptr}, Case{"", nullptr},
                          Case{"eva lund (club) x", nullptr}})
        EXPECT_EQ(list.FindPerson(c.text), c.found) << c.text;
}

TEST_F(EnumStringTest, FindPersonReadsThePersonsNamesNotTheStoredText) {
    group.Name = "Club";
    CIxoPerson& eva = Person("Eva", "Lund");
    list.AddObject("something else", &eva);
    EXPECT_EQ(list.FindPerson("eva"), &eva);
    EXPECT_EQ(list.FindPerson("some"), nullptr);
}

TEST_F(EnumStringTest, NextDeliversWhatIsLeftAndSaysWhenItFellShort) {
    for (const char* name : {"A", "B", "C", "D"}) list.AddObject(name, nullptr);
    std::vector<std::string> texts;
    // A value no call would deliver, so that a count which was not written is noticed.
    size_t fetched = 99;
    EXPECT_EQ(list.Next(2, texts, &fetched), EnumResult::Ok);
    EXPECT_EQ(fetched, 2u);
    // Three are asked for and two are left: both are delivered, and the result still says False.
    // Next appends, so the texts of the first call remain.
    EXPECT_EQ(list.Next(3, texts, &fetched), EnumResult::False);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(list.Next(1, texts, &fetched), EnumResult::False);
    EXPECT_EQ(fetched, 0u);
    // Asking for nothing succeeds even at the end, and the count may be left out.
    EXPECT_EQ(list.Next(0, texts), EnumResult::Ok);
    EXPECT_EQ(texts.size(), 4u);
}

TEST_F(EnumStringTest, SkipStopsAtTheEndAndResetStartsOver) {
    for (const char* name : {"A", "B", "C"}) list.AddObject(name, nullptr);
    EXPECT_EQ(list.Skip(2), EnumResult::Ok);
    std::vector<std::string> texts;
    list.Next(1, texts);
    EXPECT_EQ(texts, std::vector<std::string>{"C"});
    list.Reset();
    // Skipping four of three fails but still moves to the end, which is why the next read finds
    // nothing.
    EXPECT_EQ(list.Skip(4), EnumResult::False);
    EXPECT_EQ(list.Next(1, texts), EnumResult::False);
    EXPECT_EQ(list.Reset(), EnumResult::Ok);
    texts.clear();
    list.Next(1, texts);
    EXPECT_EQ(texts, std::vector<std::string>{"A"});
    // One entry was read after the reset, so two more reach position 3, the end, without passing
    // it.
    EXPECT_EQ(list.Skip(2), EnumResult::Ok);  // exactly to the end
    EXPECT_EQ(list.Skip(1), EnumResult::False);
}

TEST_F(EnumStringTest, ACloneContinuesFromItsSourcesPositionAfterTheSourceIsGone) {
    auto source = std::make_shared<TEnumString>();
    for (const char* name : {"A", "B", "C"}) source->AddObject(name, nullptr);
    source->Skip(1);
    std::shared_ptr<TEnumString> clone = source->Clone();
    // The clone has to keep the entries alive itself, since no other owner remains.
    source.reset();
    std::vector<std::string> texts;
    EXPECT_EQ(clone->Next(2, texts), EnumResult::Ok);
    EXPECT_EQ(texts, (std::vector<std::string>{"B", "C"}));
}

TEST_F(EnumStringTest, ClearEmptiesTheListAndStartsOver) {
    list.AddObject("A", nullptr);
    // Moves the position past the first entry, so "B" is found below only if Clear also takes the
    // position back.
    list.Skip(1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    list.AddObject("B", nullptr);
    std::vector<std::string> texts;
    EXPECT_EQ(list.Next(1, texts), EnumResult::Ok);
    EXPECT_EQ(texts, std::vector<std::string>{"B"});
}

TEST_F(EnumStringTest, AddingManyAtOnceGivesTheOrderOfAddingEachInTurn) {
    // Many texts equal apart from case (enough that a sort which is not stable shows), some already in the list.
    const std::vector<std::string> before = {"bo Ek", "Anna"};
    std::vector<std::string> added = {"\xC3\x85sa"};
    for (int i = 0; i < 60; ++i) {
        std::string text = i % 3 == 0 ? "anna" : i % 3 == 1 ? "bo ek" : "cid";
        // The bits of i choose the letters to raise: for i = 5 the word is "cid" and bits 0 and 2
        // are set, giving "CiD". The cast keeps toupper within the range it is defined for.
        for (size_t c = 0; c < text.size(); ++c)
            if ((i >> c) & 1) text[c] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[c])));
        added.push_back(text);
    }
    // Adding one at a time sets the expected order, and the bulk call has to match it exactly,
    // including the case of each text.
    TEnumString oneByOne;
    for (const auto& text : before) oneByOne.AddObject(text, nullptr);
    for (const auto& text : added) oneByOne.AddObject(text, nullptr);
    for (const auto& text : before) list.AddObject(text, nullptr);
    std::vector<std::pair<std::string, CIxoPerson*>> objects;
    for (const auto& text : added) objects.emplace_back(text, nullptr);
    list.AddObjects(std::move(objects));
    EXPECT_EQ(All(list), All(oneByOne));
    // It was in the list before the others, so it stays ahead of every equal text added later.
    EXPECT_EQ(All(list).front(), "Anna");
    EXPECT_EQ(list.Count(), before.size() + added.size());

    // The persons go with their texts.
    group.Name = "Club";
    CIxoPerson& first = Person("Eva", "Lund");
    CIxoPerson& second = Person("eva", "lund");
    TEnumString persons;
    // The second person is handed over first and therefore wins among the equal texts.
    persons.AddObjects({{QuickSearchText(second), &second}, {QuickSearchText(first), &first}});
    EXPECT_EQ(persons.FindPerson("eva"), &second);
}

}  // namespace
