#include "device/W375_Ctrl.h"

#include "base/IxoConsoleLogger.h"
#include "config/TextCtrl.h"

const std::string& W375_Ctrl::Texts::Of(State state) const {
    switch (state) {
        case State::Ready: return ready;
        case State::NotConnected: return notConnected;
        case State::Closed: return closed;
        case State::Reinitializing: return reinitializing;
        case State::Reading: return reading;
        case State::Waiting: return waiting;
    }
    return closed;
}

W375_Ctrl::W375_Ctrl(std::unique_ptr<UsbFrameSource> source)
    : texts_{TextCtrl::Instance().GetText("w375ctrl", "_UsbReady"),
             TextCtrl::Instance().GetText("w375ctrl", "_UsbNotConnected"),
             TextCtrl::Instance().GetText("w375ctrl", "_UsbClosed"),
             TextCtrl::Instance().GetText("w375ctrl", "_UsbReinitializing"),
             TextCtrl::Instance().GetText("w375ctrl", "_UsbReading"),
             TextCtrl::Instance().GetText("w375ctrl", "_UsbWaiting"),
             TextCtrl::Instance().GetText("w375ctrl", "_ErrorInitializing")},
      source_(std::move(source)) {}

W375_Ctrl::~W375_Ctrl() {
    Stop();
    CloseDevice();
}

bool W375_Ctrl::OpenDevice(int deviceIndex) {
    deviceIndex_ = deviceIndex;
    try {
        CloseDevice();
        switch (source_->Open(deviceIndex)) {
            case UsbFrameSource::OpenResult::NoDevice:
                source_->Close();
                SetStatus(State::NotConnected);
                return false;
            case UsbFrameSource::OpenResult::Unusable: return false;
            case UsbFrameSource::OpenResult::Opened: break;
        }
        open_ = true;
        SetStatus(State::Ready);
        devicePresent_ = true;
        return true;
    } catch (const std::exception& e) {
        CIxoConsoleLogger::Instance().Write(std::string("USB device ") + std::to_string(deviceIndex) +
                                            " failed to open: " + e.what());
        throw EInitializing(texts_.errorInitializing);
    }
}

bool W375_Ctrl::CloseDevice() {
    devicePresent_ = false;
    source_->Close();
    open_ = false;
    SetStatus(State::Closed);
    return true;
}

void W375_Ctrl::Start(PacketHandler onPacket, StatusHandler onStatus) {
    if (thread_.Running()) return;
    onPacket_ = std::move(onPacket);
    onStatus_ = std::move(onStatus);
    thread_.Launch([this](std::stop_token stop) { Run(stop); });
}

void W375_Ctrl::Stop() {
    thread_.RequestStop();
    thread_.Join();
}

std::string W375_Ctrl::Status() const {
    std::lock_guard lock(statusMutex_);
    return status_;
}

void W375_Ctrl::SetStatus(State state) {
    std::lock_guard lock(statusMutex_);
    status_ = texts_.Of(state);
}

void W375_Ctrl::PostStatus() {
    std::string status = Status();
    if (status == handedOut_) return;
    handedOut_ = status;
    onStatus_(std::move(status));
}

void W375_Ctrl::Run(std::stop_token stop) {
    while (!stop.stop_requested()) {
        try {
            Pass(stop);
        } catch (const std::exception& e) {
            // Nothing may leave the thread; a failing device is closed and looked for again.
            CIxoConsoleLogger::Instance().Write(std::string("USB reader: ") + e.what());
            CloseDevice();
            source_->Idle(stop, kIdlePause);
        }
    }
}

void W375_Ctrl::TakeEvent() {
    const int event = source_->TakeEvent();
    if (event == UsbFrameSource::kAttached) devicePresent_ = true;
    if (event == UsbFrameSource::kRemoved) devicePresent_ = false;
}

void W375_Ctrl::Pass(std::stop_token stop) {
    TakeEvent();
    if (devicePresent_ && !open_) {
        // The device has come back: its new status goes out with the next hand-over.
        SetStatus(State::Reinitializing);
        PostStatus();
        OpenDevice(deviceIndex_);
        return;
    }
    if (devicePresent_) {
        ReadFrame();
        return;
    }
    SetStatus(State::NotConnected);
    PostStatus();
    source_->Idle(stop, kIdlePause);
}

void W375_Ctrl::ReadFrame() {
    std::size_t length = 0;
    if (!source_->Read(buffer_, length)) {
        CloseDevice();
        return;
    }
    if (length == 0) {
        if (emptyReads_ > kEmptyReadsBeforeWaiting) {
            SetStatus(State::Waiting);
            PostStatus();
        } else {
            ++emptyReads_;
        }
        return;
    }
    if (length < usb_frame::kMinimumLength || !usb_frame::HasValidCheckByte(buffer_.data(), length)) return;
    emptyReads_ = 0;
    SetStatus(State::Reading);
    if (!DecodeFrame(buffer_.data(), length, packet_)) return;
    std::string status = Status();
    handedOut_ = status;
    onPacket_(packet_, std::move(status));
}
