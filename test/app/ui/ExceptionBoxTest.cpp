#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "StartedMainFormFixture.h"
#include "config/TextCtrl.h"
#include "app/ui/TesvalApplication.h"
#include "data/IXODBError.h"
#include "device/TesvalInterfaceV10.h"
#include "device/TesvalR30E.h"
#include "exercise/frame/MaxHrCalculator.h"
#include "exercise/frame/Test.h"

namespace {

class ExceptionBox : public MainFormFixture {};

struct ProjectException {
    const char* type;
    std::function<void()> thrower;
};

const ProjectException kProjectExceptions[] = {
    {"Test::EConnectFailed", [] { throw ::Test::EConnectFailed(); }},
    {"MaxHrCalculator::EAgesOverlap", [] { throw MaxHrCalculator::EAgesOverlap(); }},
    {"MaxHrCalculator::ENotAllAgesCovered", [] { throw MaxHrCalculator::ENotAllAgesCovered(); }},
    {"TesvalInterfaceV10::EBadArgs", [] { throw TesvalInterfaceV10::EBadArgs(); }},
    {"TesvalR30E::ETesvalConnectionFailed", [] { throw TesvalR30E::ETesvalConnectionFailed("COM3"); }},
    {"IXODBError", [] { throw IXODBError("The table is locked."); }},
    {"TextCtrl::ETextError", [] { throw TextCtrl::ETextError("Not a proper IXO xml file!"); }},
};

// The text the exception carries, read as any handler that knows only the standard types reads it.
std::string OwnText(const std::function<void()>& thrower) {
    try {
        thrower();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {}
    return {};
}

}  // namespace

TEST_F(ExceptionBox, AnExceptionOfEachProjectTypeEscapingAButtonHandlerShowsItsOwnText) {
    SelectNewPerson();
    ergometers.answers = true;
    for (const ProjectException& c : kProjectExceptions) {
        SCOPED_TRACE(c.type);
        ui.boxes.clear();
        const std::string text = OwnText(c.thrower);
        EXPECT_FALSE(text.empty());
        onOpen = [&](AppWindow, WindowContext&) { c.thrower(); };
        // As the application delivers the click: what escapes goes to the window's handler.
        TesvalApplication::Deliver(
            [&] {
                Button("WHOToolButton")->click();
                return true;
            },
            [&](std::exception_ptr e) { form->AppException(e); });
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].kind, ScriptedUiServices::Kind::Exception);
        EXPECT_EQ(ui.boxes[0].text, text);
    }
}
