#pragma once
// The converter reached through libusb-1.0: device 04d8:ff86, OUT endpoint 1.

#include "output/converter_link.h"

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
    bool write(const Packet& packet, std::chrono::milliseconds timeout) override;
    void release() override;

private:
    bool open();

    libusb_context* context_ = nullptr;
    libusb_device_handle* handle_ = nullptr;
    bool interruptEndpoint_ = false;
    int claimedInterface_ = -1;
};

} // namespace corvela
