#pragma once
// The converter reached through libusb-1.0: device 04d8:ff86, OUT endpoint 1.

#include "output/converter_link.h"

#include <atomic>
#include <thread>

struct libusb_context;
struct libusb_device_handle;

namespace corvela {

inline constexpr std::uint16_t kConverterVendor = 0x04D8;
inline constexpr std::uint16_t kConverterProduct = 0xFF86;
inline constexpr std::uint8_t kConverterEndpoint = 0x01; // OUT

class LibusbTransport : public ConverterTransport {
public:
    LibusbTransport();
    ~LibusbTransport() override;
    LibusbTransport(const LibusbTransport&) = delete;
    LibusbTransport& operator=(const LibusbTransport&) = delete;

    bool attached() override;
    // Where libusb offers hot-plug, converters arriving and leaving are reported from a thread
    // that sleeps in libusb's event handling until one does.
    bool watchArrivals(std::function<void(bool present)> changed) override;
    bool write(const Packet& packet, std::chrono::milliseconds timeout) override;
    void release() override;
    // Called by libusb's hot-plug callback, on whichever thread handles libusb's events.
    void converterEvent(bool arrived);

private:
    bool open();
    bool lookForConverter();

    libusb_context* context_ = nullptr;
    libusb_device_handle* handle_ = nullptr;
    bool interruptEndpoint_ = false;
    int claimedInterface_ = -1;
    // Hot-plug: the converters plugged in, counted by the callback.
    std::function<void(bool)> changed_;
    std::atomic<int> converters_{0};
    int hotplugHandle_ = 0;
    std::atomic<bool> watching_{false};
    std::atomic<int> stopEvents_{0};
    std::thread events_;
};

} // namespace corvela
