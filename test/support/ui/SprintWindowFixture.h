#pragma once
// What the tests of the sprint windows share: a fresh database with Eva,
// the English texts, and every window a test opened, deleted after it
// whether or not the test closed it.
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "anaerobic/export/ui/ZorqExportForm.h"
#include "base/Paths.h"
#include "config/TextCtrl.h"
#include "support/DataManagerFixture.h"
#include "support/ui/RecordingMainWindow.h"
#include "support/ui/ScriptedModalRunner.h"

class SprintWindowFixture : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        ASSERT_TRUE(TextCtrl::Instance().Load(Paths::ProgramFolder() + "Languages/English.xml"));
    }
    void TearDown() override {
        for (auto& window : windows)
            if (window) delete window.data();
    }

    static std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

    // Chooses an item of the export's destination dialog and confirms it.
    static ScriptedModalRunner::Step PickExportItem(int item) {
        return [item](QDialog& dialog) {
            auto& form = dynamic_cast<TZorqExportForm&>(dialog);
            form.SetItemIndex(item);
            form.BitBtn1Click();
        };
    }

    RecordingMainWindow mainWindow;
    std::vector<QPointer<QWidget>> windows;
};
