/*
 * Checks that the test container keeps its entries in order and finds their tests again after the
 * data is reloaded. An entry holds a kind, a person id and a test id beside the pointer to the
 * test; Resolve, called after Reload, renews the pointer and drops entries whose test is gone.
 */
#include <gtest/gtest.h>

#include "BrowserDataFixture.h"
#include "browser/DataReference.h"

namespace {

class DataReferenceTest : public BrowserDataFixture {};

TEST_F(DataReferenceTest, AReloadPointsEntriesAtTheNewLoadAndDropsDeletedTests) {
    CIxoAstrand* kept = AddAstrand(eva, At(9));
    CIxoAstrand* deleted = AddAstrand(eva, At(10));
    const int keptId = kept->ID, personId = eva->ID;
    TestContainer container;
    container.Add(TestKind::Astrand, kept);
    container.Add(TestKind::Astrand, deleted);
    container.Add(TestKind::Astrand, kept);
    // A comparison window's copy of the container.
    const std::vector<TestContainer::Entry> windowCopy = container.Entries();

    {
        // A second manager deletes the row in the file, so the first one learns of it only by
        // reloading.
        CIxoBDataManager other(OpenDatabase(Path(), prompts));
        CIxoAstrand* row = static_cast<CIxoAstrand*>(other.FindTest(TestKind::Astrand, personId, deleted->ID));
        ASSERT_NE(row, nullptr);
        ASSERT_TRUE(other.DeleteAstrandTest(row));
    }
    m->Reload();
    container.Resolve(*m);

    ASSERT_EQ(container.Entries().size(), 2u);
    CIxoBaseTest* reloaded = m->FindTest(TestKind::Astrand, personId, keptId);
    ASSERT_NE(reloaded, nullptr);
    for (const TestContainer::Entry& entry : container.Entries()) {
        EXPECT_EQ(entry->Test, reloaded);
        EXPECT_EQ(entry->Kind, TestKind::Astrand);
    }
    // The copy shares its entries with the container: the dropped one is still there with a null
    // test, and the others are renewed too.
    EXPECT_EQ(windowCopy[1]->Test, nullptr);
    EXPECT_EQ(windowCopy[0]->Test, reloaded);
}

TEST_F(DataReferenceTest, EntriesStayInOrderWithDuplicates) {
    CIxoAstrand* a = AddAstrand(eva, At(9));
    CIxoWHO* w = AddWHO(eva, At(10));
    TestContainer container;
    container.Add(TestKind::WHO, w);
    container.Add(TestKind::Astrand, a);
    container.Add(TestKind::WHO, w);
    ASSERT_EQ(container.Entries().size(), 3u);
    EXPECT_EQ(container.Entries()[0]->Test, w);
    EXPECT_EQ(container.Entries()[1]->Test, a);
    EXPECT_EQ(container.Entries()[1]->PersonID, eva->ID);
    EXPECT_EQ(container.Entries()[1]->TestID, a->ID);
    container.Clear();
    EXPECT_TRUE(container.Empty());
}

}  // namespace
