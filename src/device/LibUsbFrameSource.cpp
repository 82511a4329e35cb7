#include "device/LibUsbFrameSource.h"

#include <libusb.h>
#include <charconv>
#include <stdexcept>

#include "base/IniFile.h"
#include "base/IxoConsoleLogger.h"
#include "base/Paths.h"
#include "config/Settings.h"

namespace {

int ReadId(const IniFile& file, const char* key) {
    const std::string text = file.ReadString("USB", key, "");
    std::string_view digits = text;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (error != std::errc() || end != digits.data() + digits.size() || value < 0) return 0;
    return value;
}

void Log(const std::string& text) { CIxoConsoleLogger::Instance().Write("USB: " + text); }

std::string ErrorText(int code) { return libusb_error_name(code); }

}  // namespace

LibUsbFrameSource::DeviceIds LibUsbFrameSource::DeviceIds::FromSettingsFile(const std::string& path) {
    IniFile file(path);
    DeviceIds ids;
    if (!file.Load()) return ids;
    ids.vendorId = ReadId(file, "VendorId");
    ids.productId = ReadId(file, "ProductId");
    ids.interfaceNumber = ReadId(file, "Interface");
    ids.endpoint = ReadId(file, "Endpoint");
    return ids;
}

LibUsbFrameSource::DeviceIds LibUsbFrameSource::DeviceIds::FromSettings() {
    std::string dir;
    if (Settings::GetSettingsDirectory(dir) < 0) return {};
    return FromSettingsFile(Paths::Join(dir, "Settings.ini"));
}

LibUsbFrameSource::LibUsbFrameSource(DeviceIds ids) : ids_(ids) {}

LibUsbFrameSource::~LibUsbFrameSource() {
    Close();
    if (!started_) return;
    if (hotplug_) libusb_hotplug_deregister_callback(context_, hotplugHandle_);
    libusb_exit(context_);
}

bool LibUsbFrameSource::StartLibUsb() {
    if (started_) return true;
    if (!ids_.Configured()) return false;
    const int result = libusb_init(&context_);
    if (result != LIBUSB_SUCCESS) throw std::runtime_error("libusb cannot start: " + ErrorText(result));
    started_ = true;
    if (libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG)) {
        const int events = LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT;
        hotplug_ = libusb_hotplug_register_callback(
                       context_, static_cast<libusb_hotplug_event>(events), LIBUSB_HOTPLUG_NO_FLAGS,
                       ids_.vendorId, ids_.productId, LIBUSB_HOTPLUG_MATCH_ANY,
                       [](libusb_context* context, libusb_device* device, libusb_hotplug_event event,
                          void* self) { return OnHotplug(context, device, event, self); },
                       this, &hotplugHandle_) == LIBUSB_SUCCESS;
    }
    return true;
}

int LibUsbFrameSource::OnHotplug(libusb_context*, libusb_device*, int event, void* self) {
    auto* source = static_cast<LibUsbFrameSource*>(self);
    source->events_.push_back(event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED ? kAttached : kRemoved);
    return 0;  // stay registered
}

UsbFrameSource::OpenResult LibUsbFrameSource::Open(int index) {
    Close();
    if (!StartLibUsb()) return OpenResult::NoDevice;
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &list);
    if (count < 0)
        throw std::runtime_error("libusb cannot list devices: " + ErrorText(static_cast<int>(count)));
    libusb_device* found = nullptr;
    for (ssize_t i = 0, seen = 0; i < count && !found; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) != LIBUSB_SUCCESS) continue;
        if (descriptor.idVendor != ids_.vendorId || descriptor.idProduct != ids_.productId) continue;
        if (seen++ == index) found = list[i];
    }
    int result = found ? libusb_open(found, &handle_) : LIBUSB_ERROR_NO_DEVICE;
    libusb_free_device_list(list, 1);
    present_ = CountDevices();
    if (result != LIBUSB_SUCCESS) {
        handle_ = nullptr;
        // Without the udev rule the device is there but not ours to open: to the
        // user that is no device, and the log says why.
        if (result == LIBUSB_ERROR_ACCESS) Log("no access to the device (udev rule missing?)");
        return OpenResult::NoDevice;
    }
    libusb_set_auto_detach_kernel_driver(handle_, 1);
    result = libusb_claim_interface(handle_, ids_.interfaceNumber);
    if (result != LIBUSB_SUCCESS) {
        Log("cannot claim interface " + std::to_string(ids_.interfaceNumber) + ": " + ErrorText(result));
        Close();
        return OpenResult::Unusable;
    }
    claimed_ = true;
    return OpenResult::Opened;
}

void LibUsbFrameSource::Close() {
    if (!handle_) return;
    if (claimed_) libusb_release_interface(handle_, ids_.interfaceNumber);
    claimed_ = false;
    libusb_close(handle_);
    handle_ = nullptr;
}

bool LibUsbFrameSource::Read(Buffer& buffer, std::size_t& length) {
    length = 0;
    if (!handle_) return false;
    int transferred = 0;
    const int result = libusb_bulk_transfer(handle_, static_cast<unsigned char>(ids_.endpoint), buffer.data(),
                                            static_cast<int>(buffer.size()), &transferred,
                                            static_cast<unsigned>(kReadTimeout.count()));
    if (result != LIBUSB_SUCCESS && result != LIBUSB_ERROR_TIMEOUT) {
        Log("read failed: " + ErrorText(result));
        return false;
    }
    length = static_cast<std::size_t>(transferred);
    return true;
}

int LibUsbFrameSource::CountDevices() {
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &list);
    if (count < 0) return present_;
    int matching = 0;
    for (ssize_t i = 0; i < count; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(list[i], &descriptor) == LIBUSB_SUCCESS &&
            descriptor.idVendor == ids_.vendorId && descriptor.idProduct == ids_.productId)
            ++matching;
    }
    libusb_free_device_list(list, 1);
    return matching;
}

int LibUsbFrameSource::TakeEvent() {
    if (!started_) return kNoEvent;
    if (hotplug_) {
        timeval now{0, 0};
        libusb_handle_events_timeout_completed(context_, &now, nullptr);
    } else if (std::chrono::steady_clock::now() >= nextScan_) {
        nextScan_ = std::chrono::steady_clock::now() + kScanInterval;
        const int present = CountDevices();
        if (present_ >= 0 && present > present_) events_.push_back(kAttached);
        if (present_ >= 0 && present < present_) events_.push_back(kRemoved);
        present_ = present;
    }
    if (events_.empty()) return kNoEvent;
    const int event = events_.front();
    events_.pop_front();
    return event;
}
