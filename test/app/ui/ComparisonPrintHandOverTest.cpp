#include <QApplication>
#include <QPointer>

#include "base/DateTime.h"
#include "compare/ui/CompareWindows.h"
#include "compare/ui/OnePersonCompareForm.h"
#include "MainFormFixture.h"

// A comparison window over the real main window: activating it gives it Print
// (never Export), closing it takes both away.
class ComparisonPrintHandOver : public MainFormFixture {};

TEST_F(ComparisonPrintHandOver, TheComparisonWindowOwnsPrintWhileItLives) {
    CIxoPerson* person = SelectNewPerson();
    person->DateOfBirth = DateTime::EncodeDate(1980, 1, 1);
    CIxoAstrand test(person);
    test.Created = DateTime::EncodeDate(2024, 3, 1) + 0.4;
    test.PersonWeight = 80;
    test.MaxHeartRate = 180;
    test.Workload = 600;
    test.AcceptedHr = 150;
    ASSERT_TRUE(GetDataManager()->AddAstrandTest(&test, false));

    WindowContext context;
    context.mainWindow = form.get();
    QPointer<TOnePersonCompareForm> window =
        new TOnePersonCompareForm(context, person->ID, CompareTestType::Astrand);
    ASSERT_TRUE(window->Open());
    window->FormActivate();
    EXPECT_TRUE(Item("PrintItem")->isEnabled());
    EXPECT_TRUE(Button("PrintToolButton")->isEnabled());
    EXPECT_FALSE(Item("ExportItem")->isEnabled());

    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(Item("PrintItem")->isEnabled());
    EXPECT_FALSE(Button("ExportToolButton")->isEnabled());
}
