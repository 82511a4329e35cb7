/*
 * Tests the actions that change the database tree: removing persons and groups, drag and drop, the
 * add and edit dialogs, the Delete key and the search. A test queues the answers in `prompts` or
 * the steps in `dialogs`, selects a node, calls the action, and then checks that nodes, records in
 * the data manager and, in places, database rows agree. Rebuilding the tree replaces its nodes, so
 * they are looked up again by ID after a rebuild. The second fixture repeats the main paths on
 * groups whose person nodes do not exist yet.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <memory>

#include "BrowserWindowFixture.h"
#include "browser/TreeEditing.h"
#include "support/RecordingPrompts.h"
#include "support/SqliteTestFile.h"
#include "support/WriteRefusals.h"
#include "support/ui/ScriptedModalRunner.h"

namespace {

// The tree is rebuilt before each test so that it shows the records the base fixture made; `bin`
// points to the recycle bin group of the loaded database.
class TreeEditing : public BrowserWindowFixture {
protected:
    void SetUp() override {
        BrowserWindowFixture::SetUp();
        browser->RebuildDatabaseTree(-1, -1);
        bin = GetDataManager()->GetRecycleBinGroup();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `bin`
        // without checking it.
        ASSERT_NE(bin, nullptr);
    }
    static std::string Text(const char* key) { return TextCtrl::Instance().GetText("IXODBTreeView", key); }
    // Needs a valid `bin`; the test that runs without a stored bin sets it to null and uses its
    // own lookup.
    QTreeWidgetItem* BinNode() { return GroupNode(bin->ID); }
    std::vector<std::string> ChildTexts(QTreeWidgetItem* node) {
        std::vector<std::string> texts;
        // A null node gives an empty list, so a missing node shows up as a failed comparison
        // instead of a crash.
        for (int i = 0; node && i < node->childCount(); ++i) texts.push_back(node->child(i)->text(0).toStdString());
        return texts;
    }
    // `DragData` hands over a raw pointer that the caller owns. Where a test passes `.get()` of
    // the temporary, the data lives until the end of that full statement, long enough for the
    // call.
    std::unique_ptr<QMimeData> Dragged(DraggedItem item) {
        return std::unique_ptr<QMimeData>(IXODBTreeView::DragData(item));
    }
    std::unique_ptr<QMimeData> DraggedNode(const CIxoPerson* person) {
        // The last field is the person of a test row; a person node carries its own ID and leaves
        // that field at -1.
        return Dragged({DraggedItem::Source::Tree, static_cast<int>(TreeNodeKind::Person), person->ID, -1});
    }
    void PressDelete() {
        // The event is delivered directly and handled before `sendEvent` returns, so the tree
        // needs no focus and no event loop.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(&Tree(), &press);
    }

    RecordingPrompts prompts;
    ScriptedModalRunner dialogs;
    CIxoGroup* bin = nullptr;
};

TEST_F(TreeEditing, RemovedPersonsGoToTheBinAndStayTheSameRecord) {
    // Neither M nor F: the node in the bin is still expected to carry the female image.
    anna->Sex = "X";
    CIxoAstrand* test = AddAstrand(anna, 9);
    Tree().setCurrentItem(PersonNode(anna));
    ASSERT_EQ(form->SelectedPerson(), anna);
    prompts.ScriptYesNo({true});
    Tree().RemovePerson();

    ASSERT_EQ(prompts.YesNoQuestions().size(), 1u);
    // Removing a person has No as the default, unlike emptying the bin, where Yes is.
    EXPECT_FALSE(prompts.YesNoQuestions()[0].yesIsDefault);
    EXPECT_EQ(prompts.YesNoQuestions()[0].icon, PromptIcon::Question);
    EXPECT_NE(prompts.YesNoQuestions()[0].text.find("Svensson Anna"), std::string::npos);
    // A removal labels the node first name first. The rebuild at the end of this test shows the
    // same person last name first, so both forms are expected and must not be mixed up.
    EXPECT_EQ(ChildTexts(BinNode()), std::vector<std::string>{"Anna Svensson"});
    EXPECT_EQ(BinNode()->child(0)->data(0, IXODBTreeView::kImageRole).toInt(), TreeImage::kFemale);
    EXPECT_EQ(ChildTexts(GroupNode(runners->ID)), std::vector<std::string>{"Berg Karl"});
    EXPECT_EQ(anna->Group, bin);
    // The person keeps its address, its ID and its tests; only its group changes. Pointers held
    // elsewhere, such as the one in the test record, therefore stay valid.
    EXPECT_EQ(test->Person, anna);
    EXPECT_EQ(GetDataManager()->GetAstrandTests(anna).size(), 1u);
    EXPECT_EQ(GetDataManager()->FindPersonById(anna->ID), anna);
    form->SetSelection(bin, anna);
    EXPECT_EQ(form->SelectedPerson(), anna);

    browser->RebuildDatabaseTree(-1, anna->ID);
    EXPECT_EQ(ChildTexts(BinNode()), std::vector<std::string>{"Svensson Anna"});
}

TEST_F(TreeEditing, RemovingFromTheBinDeletesForGoodUnlessTheDataManagerRefuses) {
    // Copied because the last removal destroys the record, after which `anna` must not be read.
    const int annaId = anna->ID;
    Tree().setCurrentItem(PersonNode(anna));
    // Two answers for two removals: Yes moves her to the bin, No then keeps her there.
    prompts.ScriptYesNo({true, false});
    Tree().RemovePerson();
    Tree().setCurrentItem(BinNode()->child(0));
    Tree().RemovePerson();  // answered No
    EXPECT_NE(GetDataManager()->FindPersonById(annaId), nullptr);

    // Another program's registered table holds a test of the person: refused, the node stays.
    sqlite3* db = GetDataManager()->GetDatabase()->GetHandle();
    // TestReferences tells the data manager which tables hold tests. The row names OtherTests with
    // the owner 'Peer', and the PersonID in that table ties the foreign test to this person; the
    // refusal has to name that owner.
    ASSERT_EQ(ExecSql(db, "CREATE TABLE OtherTests (ID INTEGER, PersonID INTEGER); INSERT INTO OtherTests VALUES (1, " +
                              std::to_string(annaId) +
                              "); INSERT INTO TestReferences VALUES (99, 1, 'Peer', 'OtherTests')"),
              0);
    prompts.ScriptYesNo({true});
    Tree().setCurrentItem(BinNode()->child(0));
    Tree().RemovePerson();
    EXPECT_EQ(BinNode()->childCount(), 1);
    EXPECT_NE(GetDataManager()->FindPersonById(annaId), nullptr);
    ASSERT_FALSE(prompts.Messages().empty());
    EXPECT_NE(prompts.Messages().back().text.find("Peer"), std::string::npos);

    // Once the foreign test is gone, the same removal goes through, so it was that row alone that
    // held the person.
    ASSERT_EQ(ExecSql(db, "DELETE FROM OtherTests"), 0);
    prompts.ScriptYesNo({true});
    Tree().setCurrentItem(BinNode()->child(0));
    Tree().RemovePerson();
    EXPECT_EQ(BinNode()->childCount(), 0);
    EXPECT_EQ(GetDataManager()->FindPersonById(annaId), nullptr);
}

TEST_F(TreeEditing, DraggedPersonsAreAskedAboutAndMoveLast) {
    CIxoPerson* ola = AddPerson("Ahl", "Ola", "M");
    browser->RebuildDatabaseTree(-1, -1);
    // Fetched after the rebuild, which replaces the nodes.
    QTreeWidgetItem* group = GroupNode(runners->ID);
    auto data = DraggedNode(anna);
    // A person may be dropped on a group, its own included, and on the bin, but not on the
    // container or on another person.
    EXPECT_TRUE(Tree().TreeDragOver(data.get(), group));
    EXPECT_TRUE(Tree().TreeDragOver(data.get(), BinNode()));
    EXPECT_FALSE(Tree().TreeDragOver(data.get(), Tree().ContainerNode()));
    EXPECT_FALSE(Tree().TreeDragOver(data.get(), PersonNode(karl)));

    prompts.ScriptYesNo({true});
    Tree().TreeDragDrop(data.get(), group);
    ASSERT_EQ(prompts.YesNoQuestions().size(), 1u);
    const std::string question = prompts.YesNoQuestions()[0].text;
    EXPECT_EQ(question, "Move Svensson Anna from Runners to Runners?");
    // Anna was the first member, so finding her last shows that a drop on her own group still
    // moves her. The address check on the next line shows that the record itself was relinked and
    // not copied.
    EXPECT_EQ(runners->Members.back().ID, anna->ID);
    EXPECT_EQ(&runners->Members.back(), anna);
    EXPECT_EQ(ChildTexts(group), (std::vector<std::string>{"Ahl Ola", "Berg Karl", "Svensson Anna"}));

    prompts.ScriptYesNo({false});
    Tree().TreeDragDrop(DraggedNode(ola).get(), BinNode());
    EXPECT_EQ(ola->Group, runners);
    prompts.ScriptYesNo({true});
    Tree().TreeDragDrop(DraggedNode(ola).get(), BinNode());
    EXPECT_EQ(ola->Group, bin);
    // A drop keeps the last name first, also in the bin, where `RemovePerson` would show "Ola
    // Ahl".
    EXPECT_EQ(ChildTexts(BinNode()), std::vector<std::string>{"Ahl Ola"});
}

TEST_F(TreeEditing, ListRowsDroppedOnTheContainerAddTheirTests) {
    CIxoAstrand* a1 = AddAstrand(anna, 9);
    CIxoAstrand* k1 = AddAstrand(karl, 10);
    TestContainer& container = browser->Container();
    // Builds a dragged list row; the person ID is given only for a row that stands for a single
    // test.
    const auto row = [](int kind, int id, int personId = -1) {
        return DraggedItem{DraggedItem::Source::List, kind, id, personId};
    };
    EXPECT_FALSE(Tree().TreeDragOver(Dragged(row(RowKind::kGroup, runners->ID)).get(), GroupNode(runners->ID)));
    // The drop is made although the drag was refused, to show that the drop handler checks for
    // itself.
    Tree().TreeDragDrop(Dragged(row(RowKind::kGroup, runners->ID)).get(), GroupNode(runners->ID));
    EXPECT_TRUE(container.Empty());

    // Of the four drops, the test row adds one entry and the group adds two, one per member with a
    // test. The folder row and the row of a person in the bin add nothing, which gives 1 + 0 + 0 +
    // 2 = 3.
    Tree().TreeDragDrop(Dragged(row(RowKind::OfTest(TestKind::Astrand), a1->ID, anna->ID)).get(),
                        Tree().ContainerNode());
    Tree().TreeDragDrop(Dragged(row(RowKind::OfFolder(TestKind::Astrand), -1)).get(), Tree().ContainerNode());
    Tree().TreeDragDrop(Dragged(row(RowKind::kBinPerson, karl->ID)).get(), Tree().ContainerNode());
    Tree().TreeDragDrop(Dragged(row(RowKind::kGroup, runners->ID)).get(), Tree().ContainerNode());
    ASSERT_EQ(container.Entries().size(), 3u);
    EXPECT_EQ(container.Entries()[0]->Test, a1);
    // The same test is in the container twice; duplicates are kept.
    EXPECT_EQ(container.Entries()[1]->Test, a1);  // Svensson Anna is the group's first member
    EXPECT_EQ(container.Entries()[2]->Test, k1);
}

TEST_F(TreeEditing, RemoveGroupMovesItsPersonsToTheBinAfterTwoYes) {
    Tree().setCurrentItem(PersonNode(anna));
    // With a person or the bin selected, `RemoveGroup` only shows a message and asks nothing.
    Tree().RemoveGroup();
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, Text("_RemoveDatamodule"));
    EXPECT_TRUE(prompts.Messages()[0].information);
    Tree().setCurrentItem(BinNode());
    Tree().RemoveGroup();
    EXPECT_EQ(prompts.Messages()[1].text, "You can't delete recycle bin");

    // The group is destroyed by the removal, so its ID is kept for the lookups after it.
    const int runnersId = runners->ID;
    Tree().setCurrentItem(GroupNode(runnersId));
    // Yes to the first question and No to the second still leaves the group in place.
    prompts.ScriptYesNo({true, false});
    Tree().RemoveGroup();
    EXPECT_NE(GetDataManager()->FindGroupById(runnersId), nullptr);
    prompts.ScriptYesNo({true, true});
    Tree().RemoveGroup();
    EXPECT_EQ(GetDataManager()->FindGroupById(runnersId), nullptr);
    EXPECT_EQ(GroupNode(runnersId), nullptr);
    EXPECT_EQ(anna->Group, bin);
    EXPECT_EQ(karl->Group, bin);
    // The persons arrive in member order, Anna before Karl, and not in the order of the tree,
    // which had Berg Karl first.
    EXPECT_EQ(ChildTexts(BinNode()), (std::vector<std::string>{"Anna Svensson", "Karl Berg"}));
    sqlite3* db = GetDataManager()->GetDatabase()->GetHandle();
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM Groups WHERE ID = " + std::to_string(runnersId)), 0);
}

// Remove stores what it moves or deletes, one commit after another, under the
// wait cursor from the user's last answer on; the questions come before it, and
// No begins none.
TEST_F(TreeEditing, RemoveStoresUnderTheWaitCursorFromTheLastAnswerOn) {
    // With Ola added, Runners still has two members, Karl and Ola, when the last case removes it.
    CIxoPerson* ola = AddPerson("Ahl", "Ola", "M");
    browser->RebuildDatabaseTree(-1, -1);
    // `questions` is the number of prompts expected and `stored` tells whether the removal may
    // commit at all.
    struct Case {
        const char* what;
        std::function<void()> remove;
        std::vector<bool> answers;
        size_t questions;
        bool stored;
    };
    const int annaId = anna->ID, olaId = ola->ID;
    // The cases build on each other and their order matters: the second puts Anna into the bin,
    // the third deletes her from there, and the last needs the group that the fourth left alone.
    const Case cases[] = {
        {"a person answered No", [&] { Tree().setCurrentItem(PersonNode(anna)); Tree().RemovePerson(); }, {false}, 1,
         false},
        {"a person into the bin", [&] { Tree().setCurrentItem(PersonNode(anna)); Tree().RemovePerson(); }, {true}, 1,
         true},
        {"a person out of the bin for good",
         [&] {
             Tree().setCurrentItem(Tree().PersonNode(annaId));
             Tree().RemovePerson();
         },
         {true}, 1, true},
        {"a group answered Yes, then No",
         [&] { Tree().setCurrentItem(GroupNode(runners->ID)); Tree().RemoveGroup(); }, {true, false}, 2, false},
        {"a group of two", [&] { Tree().setCurrentItem(GroupNode(runners->ID)); Tree().RemoveGroup(); }, {true, true},
         2, true},
    };
    // The commit hook of SQLite takes a plain function and one pointer, so what the lambda needs
    // is passed in this struct.
    struct Commits {
        ScriptedUiServices* ui;
        std::vector<int> cursors;  // the wait cursors on at each commit
    } commits{&ui, {}};
    sqlite3* db = GetDataManager()->GetDatabase()->GetHandle();
    // SQLite calls this just before each commit on the connection. Returning 0 lets the commit go
    // on; another value would turn it into a rollback.
    sqlite3_commit_hook(
        db,
        [](void* seen) {
            auto* c = static_cast<Commits*>(seen);
            c->cursors.push_back(c->ui->waitCursorDepth);
            return 0;
        },
        &commits);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        commits.cursors.clear();
        std::vector<int> cursorsWhenAsked;
        // Records the cursor depth at the moment each question appears. The lambda refers to a
        // variable of this loop round, so it is taken out again before the round ends.
        prompts.onShown = [&](const std::string&) { cursorsWhenAsked.push_back(ui.waitCursorDepth); };
        for (bool answer : c.answers) prompts.ScriptYesNo({answer});
        const int begun = ui.waitCursorsBegun;
        c.remove();
        prompts.onShown = nullptr;
        // One zero per question: for a group answered twice the list must be {0, 0}.
        EXPECT_EQ(cursorsWhenAsked, std::vector<int>(c.questions, 0));
        // One wait cursor covers the whole removal, however many commits it takes; a new one for
        // each person would raise the count.
        EXPECT_EQ(ui.waitCursorsBegun, begun + (c.stored ? 1 : 0));
        EXPECT_EQ(ui.waitCursorDepth, 0);
        if (c.stored) {
            EXPECT_FALSE(commits.cursors.empty());
            // Each commit must have seen a depth of exactly 1, so none ran before the cursor came
            // on or after it went off.
            EXPECT_EQ(commits.cursors, std::vector<int>(commits.cursors.size(), 1));
        } else {
            EXPECT_TRUE(commits.cursors.empty());
        }
    }
    // `commits` is a local variable, so the hook must be gone before a later commit on this
    // connection could write to it.
    sqlite3_commit_hook(db, nullptr, nullptr);
    EXPECT_EQ(GetDataManager()->FindPersonById(annaId), nullptr);
    EXPECT_EQ(GetDataManager()->FindPersonById(olaId)->Group, bin);
    EXPECT_EQ(GetDataManager()->FindPersonById(karl->ID)->Group, bin);
}

// A file without a recycle bin that was read-only when the program opened it
// (here by the immutable flag, which binds root too): the load could not store
// the bin. While the file stays read-only a removal moves nothing and says why;
// once it can be written, removals store the bin and fill it, without a restart.
TEST_F(TreeEditing, RemovalsStoreTheBinThatAFileReadOnlyAtTheStartCouldNotStore) {
    CIxoGroup group;
    group.Name = "Walkers";
    CIxoGroup* walkers = GetDataManager()->AddGroup(group);
    // Loading the file again below replaces the records, so only the IDs are carried over.
    const int runnersId = runners->ID, walkersId = walkers->ID, annaId = anna->ID,
              olaId = AddPerson("Ahl", "Ola", "M", walkers)->ID;
    sqlite3* db = GetDataManager()->GetDatabase()->GetHandle();
    // The row is deleted by SQL behind the data manager's back; the loaded bin disappears only
    // with the reload.
    ASSERT_EQ(ExecSql(db, "DELETE FROM Groups WHERE ID = " + std::to_string(bin->ID)), 0);
    bin = nullptr;  // gone with the reload below
    // The file is locked after the last preparing write, since the deletion above would fail on a
    // locked file.
    ScopedImmutable immutable(DatabaseFile());
    if (!immutable.Refused().empty())
        GTEST_SKIP() << "the system refuses the immutable flag here (" << immutable.Refused() << ")";
    GetDataManager()->SetDatabase(OpenSameFile());
    ASSERT_TRUE(GetDataManager()->GetDatabase()->IsReadOnly());
    ASSERT_EQ(GetDataManager()->GetRecycleBinGroup(), nullptr);
    browser->RebuildDatabaseTree(-1, -1);

    // The bin is recognised in the table by both name columns. The handle is fetched at each call
    // because the database was replaced.
    const auto binRows = [&] {
        return QueryInt(GetDataManager()->GetDatabase()->GetHandle(),
                        "SELECT COUNT(*) FROM Groups WHERE ContactFirstName = '[RecycleBin]' AND "
                        "ContactLastName = '[RecycleBin]'");
    };
    // `BinNode()` would use the null `bin`, so this asks the data manager for its present bin and
    // gives null while there is none.
    const auto binNode = [&]() -> QTreeWidgetItem* {
        const CIxoGroup* loaded = GetDataManager()->GetRecycleBinGroup();
        return loaded ? GroupNode(loaded->ID) : nullptr;
    };
    // The same two removals run twice, first refused and then carried out: one Yes for the person,
    // two for the group.
    const auto removeAnnaAndWalkers = [&] {
        Tree().setCurrentItem(Tree().PersonNode(annaId));
        prompts.ScriptYesNo({true});
        Tree().RemovePerson();
        Tree().setCurrentItem(GroupNode(walkersId));
        prompts.ScriptYesNo({true, true});
        Tree().RemoveGroup();
    };
    // Opening a read-only file may already have shown messages; only those after this point are
    // checked.
    const size_t saidAtTheStart = prompts.Count();
    removeAnnaAndWalkers();
    // The cause the start names for the immutable flag.
    const std::string readOnly = TextCtrl::Instance().GetText("CIxoBDataManager", "_NoWritePermission");
    // One message per removal. The Yes/No questions are not part of `Count()`, which lets the
    // second run below expect the number to stay the same.
    ASSERT_EQ(prompts.Count(), saidAtTheStart + 2);
    for (size_t i = saidAtTheStart; i < prompts.Count(); ++i) {
        EXPECT_NE(prompts.Messages()[i].text.find(readOnly), std::string::npos) << prompts.Messages()[i].text;
        EXPECT_NE(prompts.Messages()[i].text.find(DatabaseFile()), std::string::npos) << prompts.Messages()[i].text;
    }
    // After the refusal records, nodes and table are each checked, because a half-done move could
    // leave them in disagreement.
    EXPECT_EQ(GetDataManager()->FindPersonById(annaId)->Group->ID, runnersId);
    EXPECT_EQ(GetDataManager()->FindPersonById(olaId)->Group->ID, walkersId);
    EXPECT_EQ(Tree().PersonNode(annaId)->parent(), GroupNode(runnersId));
    EXPECT_EQ(Tree().PersonNode(olaId)->parent(), GroupNode(walkersId));
    EXPECT_EQ(GetDataManager()->GetRecycleBinGroup(), nullptr);
    EXPECT_EQ(ChildTexts(Tree().RootNode()), (std::vector<std::string>{"Runners", "Walkers"}));
    EXPECT_EQ(binRows(), 0);

    // `Clear` returns the reason if it fails, so an empty text means that the file can be written
    // again.
    ASSERT_EQ(immutable.Clear(), "");
    removeAnnaAndWalkers();
    EXPECT_EQ(prompts.Count(), saidAtTheStart + 2);
    const CIxoGroup* stored = GetDataManager()->GetRecycleBinGroup();
    ASSERT_NE(stored, nullptr);
    // Two removals need the bin, but it must be stored once.
    EXPECT_EQ(binRows(), 1);
    ASSERT_NE(binNode(), nullptr);
    EXPECT_EQ(ChildTexts(binNode()), (std::vector<std::string>{"Anna Svensson", "Ola Ahl"}));
    EXPECT_EQ(GetDataManager()->FindPersonById(annaId)->Group, stored);
    EXPECT_EQ(GetDataManager()->FindPersonById(olaId)->Group, stored);
    EXPECT_EQ(GetDataManager()->FindGroupById(walkersId), nullptr);
    EXPECT_EQ(GroupNode(walkersId), nullptr);
    // Reads the table itself, to show that both moves were stored and not just made in memory.
    const std::string inStoredBin = "SELECT COUNT(*) FROM Persons WHERE GroupID = " + std::to_string(stored->ID);
    EXPECT_EQ(QueryInt(GetDataManager()->GetDatabase()->GetHandle(), inStoredBin), 2);
    // Among the groups where a fill puts it.
    const std::vector<std::string> shown = ChildTexts(Tree().RootNode());
    EXPECT_EQ(shown, (std::vector<std::string>{Text("_RecycleBin"), "Runners"}));
    browser->RebuildDatabaseTree(-1, -1);
    EXPECT_EQ(ChildTexts(Tree().RootNode()), shown);
}

TEST_F(TreeEditing, EmptyingTheBinDeletesItsPersonsAndShowsItsView) {
    const int annaId = anna->ID;
    Tree().setCurrentItem(PersonNode(anna));
    prompts.ScriptYesNo({true});
    Tree().RemovePerson();
    // Emptying does not depend on the bin being selected; here it starts from the root.
    Tree().setCurrentItem(Tree().RootNode());
    prompts.ScriptYesNo({true});
    Tree().EmptyRecycleBin();
    EXPECT_TRUE(prompts.YesNoQuestions().back().yesIsDefault);
    EXPECT_EQ(prompts.YesNoQuestions().back().icon, PromptIcon::None);
    EXPECT_EQ(BinNode()->childCount(), 0);
    EXPECT_EQ(GetDataManager()->FindPersonById(annaId), nullptr);
    EXPECT_EQ(browser->Kind(), ContentsKind::Database);
    EXPECT_EQ(browser->ShownGroup(), nullptr);

    // An empty bin after Yes: its view again.
    Tree().setCurrentItem(PersonNode(karl));
    prompts.ScriptYesNo({true});
    Tree().EmptyRecycleBin();
    EXPECT_EQ(browser->Kind(), ContentsKind::Database);
    EXPECT_NE(GetDataManager()->FindPersonById(karl->ID), nullptr);
}

TEST_F(TreeEditing, AddAndEditThroughTheDialogs) {
    // Nothing, the root or the container selected: no dialog, false.
    Tree().setCurrentItem(nullptr);
    // The argument is true for a new record and false for editing the selected one. False as the
    // result means that nothing was added or changed.
    EXPECT_FALSE(Tree().EditPerson(true));
    for (QTreeWidgetItem* node : {Tree().RootNode(), Tree().ContainerNode()}) {
        Tree().setCurrentItem(node);
        EXPECT_FALSE(Tree().EditPerson(true));
    }
    Tree().setCurrentItem(BinNode());
    EXPECT_FALSE(Tree().EditGroup(false));
    EXPECT_TRUE(dialogs.shown.empty());

    // A new person while a person is selected: into that person's group, selected.
    Tree().setCurrentItem(PersonNode(karl));
    // The step runs while the modal dialog is open, so it has to be queued before the call that
    // opens it.
    dialogs.steps.push_back([](QDialog& d) {
        d.findChild<QLineEdit*>("FirstNameEdit")->setText("Ola");
        d.findChild<QLineEdit*>("LastNameEdit")->setText("Ahl");
        // Clicks the button where the later steps call `accept()`, which covers the connection of
        // the button as well.
        d.findChild<QPushButton*>("OKBitBtn")->click();
    });
    ASSERT_TRUE(Tree().EditPerson(true));
    ASSERT_NE(form->SelectedPerson(), nullptr);
    EXPECT_EQ(form->SelectedPerson()->LastName, "Ahl");
    EXPECT_EQ(form->SelectedPerson()->Group, runners);
    EXPECT_EQ(Tree().currentItem()->text(0).toStdString(), "Ahl Ola");
    EXPECT_EQ(Tree().currentItem()->parent(), GroupNode(runners->ID));

    // A new group: under the root, sorted among the others, selected.
    Tree().setCurrentItem(Tree().RootNode());
    dialogs.steps.push_back([](QDialog& d) {
        d.findChild<QLineEdit*>("NameEdit")->setText("Athletes");
        d.accept();
    });
    ASSERT_TRUE(Tree().EditGroup(true));
    // "Athletes" sorts before the other groups, so position 0 shows that the new node was put in
    // order and not at the end.
    EXPECT_EQ(ChildTexts(Tree().RootNode())[0], "Athletes");
    EXPECT_EQ(form->SelectedGroupText(), "Athletes");

    // Editing a person renames its node.
    Tree().setCurrentItem(PersonNode(karl));
    dialogs.steps.push_back([](QDialog& d) {
        d.findChild<QLineEdit*>("FirstNameEdit")->setText("Carl");
        d.accept();
    });
    ASSERT_TRUE(Tree().EditPerson(false));
    EXPECT_EQ(PersonNode(karl)->text(0).toStdString(), "Berg Carl");
}

TEST_F(TreeEditing, TheDeleteKeyRemovesPersonsAndGroupsOnly) {
    // On these nodes the key is ignored without a message, whereas `RemoveGroup` on the bin
    // explains itself.
    for (QTreeWidgetItem* node : {Tree().RootNode(), Tree().ContainerNode(), BinNode()}) {
        Tree().setCurrentItem(node);
        PressDelete();
    }
    EXPECT_TRUE(prompts.YesNoQuestions().empty());
    EXPECT_EQ(prompts.Count(), 0u);
    Tree().setCurrentItem(PersonNode(karl));
    prompts.ScriptYesNo({true});
    PressDelete();
    EXPECT_EQ(karl->Group, bin);
}

TEST_F(TreeEditing, SearchFillsAListWithThePersonsFound) {
    QTreeView list;
    ContentsModel model;
    list.setModel(&model);
    // Starts disabled, so that the check below shows the search enabling it.
    list.setEnabled(false);
    // The search ignores case: "ka" finds Karl and not Anna Svensson.
    Tree().SearchPersons("ka", &list);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.Row(model.index(0, 0))->person, karl);
    EXPECT_TRUE(list.isEnabled());
    // An empty text finds nobody and clears the earlier result, rather than listing everybody.
    Tree().SearchPersons("", &list);
    EXPECT_EQ(model.rowCount(), 0);
}

// The person nodes of a group are made late: a fresh tree holds groups only, and
// every path that reaches persons of a group not yet opened must show each
// member exactly once, in the texts an early-built tree showed.
class LatePersonNodes : public TreeEditing {
protected:
    // After this, Runners holds Anna and Karl, Others holds Kim, the bin holds Lis and Empty holds
    // nobody.
    void SetUp() override {
        TreeEditing::SetUp();
        CIxoGroup group;
        group.Name = "Others";
        others = GetDataManager()->AddGroup(group);
        kim = AddPerson("Ek", "Kim", "M", others);
        lis = AddPerson("Bo", "Lis", "F", others);
        // Moves the record without going through the tree, so that the bin has a member but no
        // node for it after the rebuild.
        ASSERT_TRUE(MovePersonRecord(*GetDataManager(), *lis, *bin));
        group.Name = "Empty";
        empty = GetDataManager()->AddGroup(group);
        browser->RebuildDatabaseTree(-1, -1);
    }
    QTreeWidgetItem* OthersNode() { return GroupNode(others->ID); }
    static bool Made(const QTreeWidgetItem* node) { return IXODBTreeView::PersonNodesMade(node); }
    // Nodes of that person anywhere below the groups, every group's made.
    int NodesOf(const CIxoPerson* person) {
        int count = 0;
        QTreeWidgetItem* root = Tree().RootNode();
        // Counting makes the nodes of all groups and so changes the tree; checks on groups not yet
        // opened have to come before a call of this method.
        for (int i = 0; i < root->childCount(); ++i) Tree().MakePersonNodes(root->child(i));
        for (int i = 0; i < root->childCount(); ++i)
            for (int j = 0; j < root->child(i)->childCount(); ++j)
                count += root->child(i)->child(j)->data(0, IXODBTreeView::kIdRole).toInt() == person->ID;
        return count;
    }

    CIxoGroup* others = nullptr;
    CIxoGroup* empty = nullptr;
    CIxoPerson* kim = nullptr;
    CIxoPerson* lis = nullptr;
};

TEST_F(LatePersonNodes, AGroupMakesItsPersonsWhenFirstExpandedAndOnlyThen) {
    for (QTreeWidgetItem* node : {GroupNode(runners->ID), OthersNode(), BinNode()}) {
        EXPECT_EQ(node->childCount(), 0);
        EXPECT_FALSE(Made(node));
        // The expander shows although no person node exists yet.
        EXPECT_EQ(node->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    }
    // A group without members has nothing to make, so it counts as made from the start and shows
    // no expander.
    EXPECT_TRUE(Made(GroupNode(empty->ID)));
    EXPECT_EQ(GroupNode(empty->ID)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);

    GroupNode(runners->ID)->setExpanded(true);
    EXPECT_EQ(ChildTexts(GroupNode(runners->ID)), (std::vector<std::string>{"Berg Karl", "Svensson Anna"}));
    EXPECT_EQ(GroupNode(runners->ID)->child(1)->data(0, IXODBTreeView::kImageRole).toInt(), TreeImage::kFemale);
    // Closing and opening again must not add the two persons a second time.
    GroupNode(runners->ID)->setExpanded(false);
    GroupNode(runners->ID)->setExpanded(true);
    EXPECT_EQ(GroupNode(runners->ID)->childCount(), 2);
    EXPECT_EQ(OthersNode()->childCount(), 0);

    // A rebuild that selects a person opens that person's group alone.
    browser->RebuildDatabaseTree(-1, kim->ID);
    EXPECT_EQ(Tree().currentItem()->text(0).toStdString(), "Ek Kim");
    EXPECT_EQ(Tree().currentItem()->parent(), OthersNode());
    EXPECT_TRUE(OthersNode()->isExpanded());
    EXPECT_EQ(form->SelectedPerson(), kim);
    EXPECT_EQ(GroupNode(runners->ID)->childCount(), 0);
}

TEST_F(LatePersonNodes, DropsIntoGroupsAndTheBinNotYetOpened) {
    Tree().setCurrentItem(PersonNode(anna));
    prompts.ScriptYesNo({true});
    Tree().TreeDragDrop(DraggedNode(anna).get(), OthersNode());
    EXPECT_EQ(anna->Group, others);
    // Kim comes first because her node has to be made before Anna's is added. If the nodes were
    // made from the member list after the move and Anna then added, she would appear twice.
    EXPECT_EQ(ChildTexts(OthersNode()), (std::vector<std::string>{"Ek Kim", "Svensson Anna"}));
    EXPECT_EQ(ChildTexts(GroupNode(runners->ID)), std::vector<std::string>{"Berg Karl"});
    EXPECT_EQ(Tree().currentItem(), PersonNode(anna));
    EXPECT_EQ(form->SelectedPerson(), anna);

    // A person restored from a bin not yet opened into a group not yet opened.
    browser->RebuildDatabaseTree(-1, -1);
    prompts.ScriptYesNo({true});
    Tree().TreeDragDrop(DraggedNode(lis).get(), GroupNode(runners->ID));
    EXPECT_EQ(lis->Group, runners);
    EXPECT_EQ(ChildTexts(GroupNode(runners->ID)), (std::vector<std::string>{"Berg Karl", "Bo Lis"}));
    EXPECT_EQ(BinNode()->childCount(), 0);
    // Run at the end because `NodesOf` makes the nodes of the groups still unopened; a person left
    // behind or added twice would give a count other than 1.
    for (const CIxoPerson* person : {anna, karl, kim, lis}) EXPECT_EQ(NodesOf(person), 1) << person->LastName;
}

TEST_F(LatePersonNodes, RemovalsIntoABinNotYetOpenedAndEmptyingIt) {
    Tree().setCurrentItem(PersonNode(anna));
    prompts.ScriptYesNo({true});
    Tree().RemovePerson();
    // The bin's own person as a load shows it, the removed one as a removal does.
    EXPECT_EQ(ChildTexts(BinNode()), (std::vector<std::string>{"Bo Lis", "Anna Svensson"}));

    browser->RebuildDatabaseTree(-1, -1);
    Tree().setCurrentItem(OthersNode());
    prompts.ScriptYesNo({true, true});
    Tree().RemoveGroup();
    EXPECT_EQ(kim->Group, bin);
    // After the rebuild Anna is shown as loaded, last name first; only Kim, removed since, has the
    // first name in front.
    EXPECT_EQ(ChildTexts(BinNode()), (std::vector<std::string>{"Bo Lis", "Svensson Anna", "Kim Ek"}));

    browser->RebuildDatabaseTree(-1, -1);
    prompts.ScriptYesNo({true});
    Tree().EmptyRecycleBin();
    EXPECT_TRUE(bin->Members.empty());
    EXPECT_EQ(BinNode()->childCount(), 0);
    EXPECT_EQ(BinNode()->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
    // Opening the emptied bin must not bring back nodes for the deleted persons.
    BinNode()->setExpanded(true);
    EXPECT_EQ(BinNode()->childCount(), 0);
}

TEST_F(LatePersonNodes, ANewPersonInAGroupNotYetOpenedComesOnce) {
    Tree().setCurrentItem(OthersNode());
    dialogs.steps.push_back([](QDialog& d) {
        d.findChild<QLineEdit*>("FirstNameEdit")->setText("Ola");
        d.findChild<QLineEdit*>("LastNameEdit")->setText("Ahl");
        d.findChild<QPushButton*>("OKBitBtn")->click();
    });
    ASSERT_TRUE(Tree().EditPerson(true));
    // The new person is added after the existing node, not sorted in, and comes once although the
    // group's nodes had not been made when the dialog opened.
    EXPECT_EQ(ChildTexts(OthersNode()), (std::vector<std::string>{"Ek Kim", "Ahl Ola"}));
    EXPECT_EQ(Tree().currentItem(), OthersNode()->child(1));
    EXPECT_EQ(form->SelectedPerson()->LastName, "Ahl");
}

TEST_F(LatePersonNodes, SearchFindsPersonsOfGroupsNotYetOpenedAndSelectsThem) {
    browser->findChild<QLineEdit*>("SearchEdit")->setText("ki");
    browser->SearchButtonClick();
    EXPECT_EQ(OthersNode()->childCount(), 0);  // the search itself makes no nodes
    ASSERT_EQ(ListTexts(), std::vector<std::string>{"Ek Kim"});
    // A double click on the result leads to the person's node, which has to be made on the way
    // because the group is still unopened.
    List()->setCurrentIndex(browser->Contents().index(0, 0));
    browser->ContentsDrawTreeDblClick();
    EXPECT_EQ(form->SelectedPerson(), kim);
    EXPECT_EQ(Tree().currentItem()->parent(), OthersNode());
    EXPECT_EQ(NodesOf(kim), 1);

    // Enter in the quick search selects a person of a group not yet opened.
    browser->RebuildDatabaseTree(-1, -1);
    browser->HideQuickStart();
    browser->ShowQuickStart();
    browser->findChild<QLineEdit*>("QuickSearchEdit")->setText("Ki");
    // The key handler is called directly with Return, so the edit field needs no focus.
    browser->QuickSearchEditKeyUp(Qt::Key_Return);
    EXPECT_EQ(form->SelectedPerson(), kim);
    EXPECT_EQ(Tree().currentItem(), PersonNode(kim));
}

}  // namespace
