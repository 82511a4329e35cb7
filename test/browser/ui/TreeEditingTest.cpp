#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

#include "BrowserWindowFixture.h"
#include "browser/TreeEditing.h"
#include "support/RecordingPrompts.h"
#include "support/SqliteTestFile.h"
#include "support/ui/ScriptedModalRunner.h"

namespace {

class TreeEditing : public BrowserWindowFixture {
protected:
    void SetUp() override {
        BrowserWindowFixture::SetUp();
        browser->RebuildDatabaseTree(-1, -1);
        bin = FindRecycleBinGroup(*GetDataManager());
        ASSERT_NE(bin, nullptr);
    }
    static std::string Text(const char* key) { return TextCtrl::Instance().GetText("IXODBTreeView", key); }
    QTreeWidgetItem* BinNode() { return GroupNode(bin->ID); }
    std::vector<std::string> ChildTexts(QTreeWidgetItem* node) {
        std::vector<std::string> texts;
        for (int i = 0; node && i < node->childCount(); ++i) texts.push_back(node->child(i)->text(0).toStdString());
        return texts;
    }
    std::unique_ptr<QMimeData> Dragged(DraggedItem item) {
        return std::unique_ptr<QMimeData>(IXODBTreeView::DragData(item));
    }
    std::unique_ptr<QMimeData> DraggedNode(const CIxoPerson* person) {
        return Dragged({DraggedItem::Source::Tree, static_cast<int>(TreeNodeKind::Person), person->ID, -1});
    }
    void PressDelete() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(&Tree(), &press);
    }

    RecordingPrompts prompts;
    ScriptedModalRunner dialogs;
    CIxoGroup* bin = nullptr;
};

TEST_F(TreeEditing, RemovedPersonsGoToTheBinAndStayTheSameRecord) {
    anna->Sex = "X";
    CIxoAstrand* test = AddAstrand(anna, 9);
    Tree().setCurrentItem(PersonNode(anna));
    ASSERT_EQ(form->SelectedPerson(), anna);
    prompts.ScriptYesNo({true});
    Tree().RemovePerson();

    ASSERT_EQ(prompts.YesNoQuestions().size(), 1u);
    EXPECT_FALSE(prompts.YesNoQuestions()[0].yesIsDefault);
    EXPECT_EQ(prompts.YesNoQuestions()[0].icon, PromptIcon::Question);
    EXPECT_NE(prompts.YesNoQuestions()[0].text.find("Svensson Anna"), std::string::npos);
    EXPECT_EQ(ChildTexts(BinNode()), std::vector<std::string>{"Anna Svensson"});
    EXPECT_EQ(BinNode()->child(0)->data(0, IXODBTreeView::kImageRole).toInt(), TreeImage::kFemale);
    EXPECT_EQ(ChildTexts(GroupNode(runners->ID)), std::vector<std::string>{"Berg Karl"});
    EXPECT_EQ(anna->Group, bin);
    EXPECT_EQ(test->Person, anna);
    EXPECT_EQ(GetDataManager()->GetAstrandTests(anna).size(), 1u);
    EXPECT_EQ(GetDataManager()->FindPersonById(anna->ID), anna);
    form->SetSelection(bin, anna);
    EXPECT_EQ(form->SelectedPerson(), anna);

    browser->RebuildDatabaseTree(-1, anna->ID);
    EXPECT_EQ(ChildTexts(BinNode()), std::vector<std::string>{"Svensson Anna"});
}

TEST_F(TreeEditing, RemovingFromTheBinDeletesForGoodUnlessTheDataManagerRefuses) {
    const int annaId = anna->ID;
    Tree().setCurrentItem(PersonNode(anna));
    prompts.ScriptYesNo({true, false});
    Tree().RemovePerson();
    Tree().setCurrentItem(BinNode()->child(0));
    Tree().RemovePerson();  // answered No
    EXPECT_NE(GetDataManager()->FindPersonById(annaId), nullptr);

    // Another program's registered table holds a test of the person: refused, the node stays.
    sqlite3* db = GetDataManager()->GetDatabase()->GetHandle();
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
    QTreeWidgetItem* group = GroupNode(runners->ID);
    auto data = DraggedNode(anna);
    EXPECT_TRUE(Tree().TreeDragOver(data.get(), group));
    EXPECT_TRUE(Tree().TreeDragOver(data.get(), BinNode()));
    EXPECT_FALSE(Tree().TreeDragOver(data.get(), Tree().ContainerNode()));
    EXPECT_FALSE(Tree().TreeDragOver(data.get(), PersonNode(karl)));

    prompts.ScriptYesNo({true});
    Tree().TreeDragDrop(data.get(), group);
    ASSERT_EQ(prompts.YesNoQuestions().size(), 1u);
    const std::string question = prompts.YesNoQuestions()[0].text;
    EXPECT_EQ(question, "Move Svensson Anna from Runners to Runners?");
    EXPECT_EQ(runners->Members.back().ID, anna->ID);
    EXPECT_EQ(&runners->Members.back(), anna);
    EXPECT_EQ(ChildTexts(group), (std::vector<std::string>{"Ahl Ola", "Berg Karl", "Svensson Anna"}));

    prompts.ScriptYesNo({false});
    Tree().TreeDragDrop(DraggedNode(ola).get(), BinNode());
    EXPECT_EQ(ola->Group, runners);
    prompts.ScriptYesNo({true});
    Tree().TreeDragDrop(DraggedNode(ola).get(), BinNode());
    EXPECT_EQ(ola->Group, bin);
    EXPECT_EQ(ChildTexts(BinNode()), std::vector<std::string>{"Ahl Ola"});
}

TEST_F(TreeEditing, ListRowsDroppedOnTheContainerAddTheirTests) {
    CIxoAstrand* a1 = AddAstrand(anna, 9);
    CIxoAstrand* k1 = AddAstrand(karl, 10);
    TestContainer& container = browser->Container();
    const auto row = [](int kind, int id, int personId = -1) {
        return DraggedItem{DraggedItem::Source::List, kind, id, personId};
    };
    EXPECT_FALSE(Tree().TreeDragOver(Dragged(row(RowKind::kGroup, runners->ID)).get(), GroupNode(runners->ID)));
    Tree().TreeDragDrop(Dragged(row(RowKind::kGroup, runners->ID)).get(), GroupNode(runners->ID));
    EXPECT_TRUE(container.Empty());

    Tree().TreeDragDrop(Dragged(row(RowKind::OfTest(TestKind::Astrand), a1->ID, anna->ID)).get(),
                        Tree().ContainerNode());
    Tree().TreeDragDrop(Dragged(row(RowKind::OfFolder(TestKind::Astrand), -1)).get(), Tree().ContainerNode());
    Tree().TreeDragDrop(Dragged(row(RowKind::kBinPerson, karl->ID)).get(), Tree().ContainerNode());
    Tree().TreeDragDrop(Dragged(row(RowKind::kGroup, runners->ID)).get(), Tree().ContainerNode());
    ASSERT_EQ(container.Entries().size(), 3u);
    EXPECT_EQ(container.Entries()[0]->Test, a1);
    EXPECT_EQ(container.Entries()[1]->Test, a1);  // Svensson Anna is the group's first member
    EXPECT_EQ(container.Entries()[2]->Test, k1);
}

TEST_F(TreeEditing, RemoveGroupMovesItsPersonsToTheBinAfterTwoYes) {
    Tree().setCurrentItem(PersonNode(anna));
    Tree().RemoveGroup();
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, Text("_RemoveDatamodule"));
    EXPECT_TRUE(prompts.Messages()[0].information);
    Tree().setCurrentItem(BinNode());
    Tree().RemoveGroup();
    EXPECT_EQ(prompts.Messages()[1].text, "You can't delete recycle bin");

    const int runnersId = runners->ID;
    Tree().setCurrentItem(GroupNode(runnersId));
    prompts.ScriptYesNo({true, false});
    Tree().RemoveGroup();
    EXPECT_NE(GetDataManager()->FindGroupById(runnersId), nullptr);
    prompts.ScriptYesNo({true, true});
    Tree().RemoveGroup();
    EXPECT_EQ(GetDataManager()->FindGroupById(runnersId), nullptr);
    EXPECT_EQ(GroupNode(runnersId), nullptr);
    EXPECT_EQ(anna->Group, bin);
    EXPECT_EQ(karl->Group, bin);
    EXPECT_EQ(ChildTexts(BinNode()), (std::vector<std::string>{"Anna Svensson", "Karl Berg"}));
    sqlite3* db = GetDataManager()->GetDatabase()->GetHandle();
    EXPECT_EQ(QueryInt(db, "SELECT COUNT(*) FROM Groups WHERE ID = " + std::to_string(runnersId)), 0);
}

TEST_F(TreeEditing, EmptyingTheBinDeletesItsPersonsAndShowsItsView) {
    const int annaId = anna->ID;
    Tree().setCurrentItem(PersonNode(anna));
    prompts.ScriptYesNo({true});
    Tree().RemovePerson();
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
    dialogs.steps.push_back([](QDialog& d) {
        d.findChild<QLineEdit*>("FirstNameEdit")->setText("Ola");
        d.findChild<QLineEdit*>("LastNameEdit")->setText("Ahl");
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
    list.setEnabled(false);
    Tree().SearchPersons("ka", &list);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.Row(model.index(0, 0))->person, karl);
    EXPECT_TRUE(list.isEnabled());
    Tree().SearchPersons("", &list);
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
