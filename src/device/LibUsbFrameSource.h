#pragma once
// The ergometer's USB device through libusb: the index-th device with the
// configured vendor and product IDs, its interface claimed, frames read from
// its bulk-in endpoint. Arrivals and removals come from libusb's hotplug
// callbacks, handled on the reader's thread, or where the platform has none
// from a presence scan once a second.
//
// The IDs are not part of the program's settings: they are read from section
// [USB] of the settings directory's "Settings.ini" and never written. Without
// them there is no device and libusb is not even started.
#include <chrono>
#include <deque>
#include <string>

#include "device/UsbFrameSource.h"

struct libusb_context;
struct libusb_device_handle;

class LibUsbFrameSource : public UsbFrameSource {
public:
    struct DeviceIds {
        int vendorId = 0;
        int productId = 0;
        int interfaceNumber = 0;
        int endpoint = 0;  // the bulk-in endpoint's address, e.g. 0x82

        bool Configured() const { return vendorId > 0 && productId > 0 && endpoint > 0; }
        // "VendorId", "ProductId", "Interface" and "Endpoint" of [USB], decimal
        // or with "0x" in hexadecimal; a missing or unreadable value is 0.
        static DeviceIds FromSettingsFile(const std::string& path);
        // From "Settings.ini" of the settings directory; none without one.
        static DeviceIds FromSettings();
    };
    static constexpr std::chrono::seconds kScanInterval{1};

    explicit LibUsbFrameSource(DeviceIds ids = DeviceIds::FromSettings());
    ~LibUsbFrameSource() override;
    LibUsbFrameSource(const LibUsbFrameSource&) = delete;
    LibUsbFrameSource& operator=(const LibUsbFrameSource&) = delete;

    OpenResult Open(int index) override;
    void Close() override;
    bool Read(Buffer& buffer, std::size_t& length) override;
    int TakeEvent() override;

    const DeviceIds& Ids() const { return ids_; }

private:
    bool StartLibUsb();
    int CountDevices();
    static int OnHotplug(libusb_context* context, struct libusb_device* device, int event, void* self);

    const DeviceIds ids_;
    libusb_context* context_ = nullptr;
    bool started_ = false;
    libusb_device_handle* handle_ = nullptr;
    bool claimed_ = false;
    bool hotplug_ = false;
    int hotplugHandle_ = 0;
    std::deque<int> events_;
    int present_ = -1;  // devices seen by the last scan
    std::chrono::steady_clock::time_point nextScan_{};
};
