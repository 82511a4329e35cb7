#pragma once
#include <memory>

#include "device/UsbFrameSource.h"

// The socket named by $TESVAL_USB_FRAMES when set, else the USB device of the settings.
std::unique_ptr<UsbFrameSource> UsbFrameSourceForProgram();
