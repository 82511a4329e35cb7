/*
 * Drives the ergometer through one ComPortConnection: the constructor opens and sets up the
 * configured port, and the other calls pass straight to it.
 */
#include "device/ComPortBInterface.h"

#include "config/Settings.h"
#include "config/TextCtrl.h"
#include "base/UserPrompts.h"

ComPortBInterface::ComPortBInterface() {
    const PortOpening opening =
        connection_.OpenCom("COM" + std::to_string(Settings::Instance().GetComPort()));
    if (opening) {
        connection_.SetUpCom(9600, 8, 1);
        connection_.Purge();
    } else {
        UserPrompts::Instance().ShowMessage(
            opening.RefusalOr(TextCtrl::Instance().GetText("ComPortBInterface", "_ComPortFailed")));
    }
}

ComPortBInterface::~ComPortBInterface() {
    connection_.Purge();
    connection_.CloseCom();
}

// A returned 32 can be data or the blank for a failed read; LinkFailed tells a port error apart,
// but not a time-out.
std::uint8_t ComPortBInterface::ReadByte() { return connection_.ReadChar(); }

bool ComPortBInterface::DropLoad() { return connection_.WriteChar(13); }

bool ComPortBInterface::LinkFailed() const { return !connection_.IsOpen() || connection_.LastCallFailed(); }
