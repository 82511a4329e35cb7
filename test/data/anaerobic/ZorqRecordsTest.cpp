/*
 * Checks the Zorq test record in memory: how a magnet count becomes the sampling variable, how
 * bouts are added and walked, and how each bout's pointer back to its test follows copies and
 * moves. AddBout stores a copy and points that copy at the test. Copying or moving a whole test
 * must therefore point its bouts at the new object.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>

#include "data/anaerobic/IxoTesvalZorqProtocol.h"
#include "data/anaerobic/IxoTesvalZorqTest.h"

namespace {

CIxoTesvalZorqBout BoutNumber(int n) {
    CIxoTesvalZorqBout b;
    b.SetExecuteNumber(n);
    b.FlyWheelLog = {n, n + 1};
    return b;
}

TEST(ZorqTest, SamplingVariableTakesOldMagnetCounts) {
    // The counts 1 and 6 are special and give 0.2692 and 0.0449; the others are ten-thousandths,
    // so 2000 gives 0.2.
    struct Case { int stored; double variable; };
    for (const Case c : {Case{1, 0.2692}, Case{2692, 0.2692}, Case{6, 0.0449}, Case{449, 0.0449}, Case{2000, 0.2},
                         Case{0, 0.0}}) {
        CIxoTesvalZorqTest t;
        t.SetSamplingMagnets(c.stored);
        EXPECT_DOUBLE_EQ(t.GetSamplingVariable(), c.variable) << c.stored;
    }
    EXPECT_DOUBLE_EQ(CIxoTesvalZorqTest().GetSamplingVariable(), 0.2692);
}

TEST(ZorqTest, BoutsAreWalkedInTheOrderAdded) {
    CIxoTesvalZorqTest t;
    EXPECT_EQ(t.GetFirstBout(), nullptr);
    EXPECT_EQ(t.GetNextBout(), nullptr);
    CIxoTesvalZorqBout given = BoutNumber(0);
    CIxoTesvalZorqBout* stored = t.AddBout(given);
    given.SetExecuteNumber(9);  // the test holds its own copy
    EXPECT_EQ(stored->Test, &t);
    EXPECT_EQ(given.Test, nullptr);
    t.AddBout(BoutNumber(1));
    t.AddBout(BoutNumber(2));

    std::vector<int> walked;
    // GetNextBout takes no argument, so the test itself keeps the position, and a second walk
    // inside this one would disturb it.
    for (auto* b = t.GetFirstBout(); b; b = t.GetNextBout()) walked.push_back(b->ExecuteNumber);
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(t.GetNextBout(), nullptr);
}

TEST(ZorqTest, CopiesAndMovesRepointTheirBouts) {
    CIxoTesvalZorqProtocol protocol;
    auto source = std::make_unique<CIxoTesvalZorqTest>();
    source->SetProtocol(&protocol);
    source->AddBout(BoutNumber(0));
    source->AddBout(BoutNumber(1));

    CIxoTesvalZorqTest copy(*source);
    CIxoTesvalZorqTest assigned;
    assigned = *source;
    std::list<CIxoTesvalZorqTest> held;
    held.push_back(*source);
    CIxoTesvalZorqTest moved(std::move(held.back()));
    // With the original gone, a bout that still pointed to it would fail the checks below, as
    // would one pointing to any other copy.
    source.reset();

    for (CIxoTesvalZorqTest* t : {&copy, &assigned, &moved}) {
        ASSERT_EQ(t->BoutCount(), 2u);
        // The protocol is shared, not copied: all three hold the same pointer.
        EXPECT_EQ(t->Protocol, &protocol);
        for (const auto& b : t->Bouts()) EXPECT_EQ(b.Test, t);
        EXPECT_EQ(t->Bouts()[1].FlyWheelLog, (std::vector<int32_t>{1, 2}));
    }
    // A copied bout keeps its test.
    CIxoTesvalZorqBout boutCopy(copy.Bouts()[0]);
    EXPECT_EQ(boutCopy.Test, &copy);
}

}  // namespace
