#pragma once
#include <memory>
// The main window started on a fresh database file, with its browser, a
// group "Runners" holding Svensson Anna (F) and Berg Karl (M).
#include <QItemSelectionModel>
#include <QTreeView>
#include <QTreeWidget>

#include "app/ui/StartedMainFormFixture.h"
#include "base/DateTime.h"
#include "browser/ui/ContentsModel.h"
#include "browser/ui/IXODBTreeView.h"
#include "browser/ui/MainBrowserForm.h"

class BrowserWindowFixture : public MainFormStartup {
protected:
    void SetUp() override {
        MainFormStartup::SetUp();
        WriteSettings("[Settings]\n");
        ASSERT_EQ(Start(), TTesvalMainForm::StartupOutcome::Run);
        browser = dynamic_cast<TMainBrowserForm*>(form->Browser());
        ASSERT_NE(browser, nullptr);
        CIxoGroup group;
        group.Name = "Runners";
        runners = GetDataManager()->AddGroup(group);
        anna = AddPerson("Svensson", "Anna", "F");
        karl = AddPerson("Berg", "Karl", "M");
    }

    // Into Runners unless another group is given.
    CIxoPerson* AddPerson(const std::string& last, const std::string& first, const std::string& sex,
                          CIxoGroup* group = nullptr) {
        CIxoPerson person(group ? group : runners);
        person.LastName = last;
        person.FirstName = first;
        person.Sex = sex;
        return GetDataManager()->AddPerson(person);
    }
    CIxoAstrand* AddAstrand(CIxoPerson* person, int hour) {
        CIxoAstrand test(person);
        test.SetCreated(DateTime::EncodeDate(2024, 3, 1) + DateTime::EncodeTime(hour, 0, 0));
        EXPECT_TRUE(GetDataManager()->AddAstrandTest(&test, false));
        return static_cast<CIxoAstrand*>(GetDataManager()->FindTest(TestKind::Astrand, person->ID, test.ID));
    }
    std::string DatabaseFile() const { return root_ + "IxoDB30/ixo.s3db"; }
    std::unique_ptr<CaIxoDatabase> OpenSameFile() {
        auto database = std::make_unique<CIxoDatabase_BDE>("Ixo Database v.3.0");
        database->Open(DatabaseFile());
        return database;
    }

    IXODBTreeView& Tree() { return *browser->Tree(); }
    QTreeWidgetItem* GroupNode(int groupId) {
        QTreeWidgetItem* root = Tree().RootNode();
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->data(0, IXODBTreeView::kIdRole).toInt() == groupId) return root->child(i);
        return nullptr;
    }
    // Makes the nodes of the person's group first, as the window's own paths do.
    QTreeWidgetItem* PersonNode(const CIxoPerson* person) { return Tree().PersonNode(person->ID); }
    // Column 0 of the top-level rows, or of the rows of one folder.
    std::vector<std::string> ListTexts(int folder = -1) {
        ContentsModel& model = browser->Contents();
        const QModelIndex parent = folder < 0 ? QModelIndex() : model.index(folder, 0);
        std::vector<std::string> texts;
        for (int i = 0; i < model.rowCount(parent); ++i)
            texts.push_back(model.index(i, 0, parent).data().toString().toStdString());
        return texts;
    }
    QTreeView* List() { return browser->findChild<QTreeView*>("ContentsDrawTree"); }
    // Selects these top-level rows, or rows of a folder, of the contents list.
    void SelectRows(std::vector<int> rows, int folder = -1) {
        QItemSelectionModel* selection = List()->selectionModel();
        selection->clearSelection();
        ContentsModel& model = browser->Contents();
        const QModelIndex parent = folder < 0 ? QModelIndex() : model.index(folder, 0);
        for (int row : rows)
            selection->select(model.index(row, 0, parent), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    TMainBrowserForm* browser = nullptr;
    CIxoGroup* runners = nullptr;
    CIxoPerson* anna = nullptr;
    CIxoPerson* karl = nullptr;
};
