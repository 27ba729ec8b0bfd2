/*
 * Drives the converter through a libusb context. write() opens the device lazily, finds the
 * interface owning the OUT endpoint and whether it is interrupt or bulk, and claims it. A failure
 * other than a timeout releases the handle, so the next write reopens. Where hot-plug exists, a
 * callback counts matching devices and reports presence, while an event thread pumps libusb events
 * until the destructor stops it. Without hot-plug, attached() walks the device list each time.
 */
#include "output/libusb_transport.h"

#include <libusb.h>

#include <algorithm>

namespace corvela {

namespace {
int LIBUSB_CALL hotplugEvent(libusb_context*, libusb_device*, libusb_hotplug_event event, void* transport)
{
    // The user-data pointer is the this given at registration.
    static_cast<LibusbTransport*>(transport)->converterEvent(event == LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED);
    return 0; // keep the callback
}
} // namespace

LibusbTransport::LibusbTransport()
{
    // With no context, every later call reports no converter and no write.
    if (libusb_init(&context_) != 0)
        context_ = nullptr;
}

LibusbTransport::~LibusbTransport()
{
    // The callback is deregistered and the event thread joined before release and libusb_exit, so
    // no callback reaches a destroyed object.
    if (watching_) {
        watching_ = false;
        // Set before the interrupt, so the loop sees it as soon as the poll returns.
        stopEvents_ = 1;
        libusb_hotplug_deregister_callback(context_, hotplugHandle_);
        libusb_interrupt_event_handler(context_);
        events_.join();
    }
    release();
    if (context_)
        libusb_exit(context_);
}

bool LibusbTransport::watchArrivals(std::function<void(bool present)> changed)
{
    if (!context_ || !libusb_has_capability(LIBUSB_CAP_HAS_HOTPLUG))
        return false;
    // Set before registering, because the enumerate flag calls back during registration. watching_
    // is still false then, so those calls only count.
    changed_ = std::move(changed);
    // The converters plugged in already are reported during the registration.
    const int registered = libusb_hotplug_register_callback(context_,
        LIBUSB_HOTPLUG_EVENT_DEVICE_ARRIVED | LIBUSB_HOTPLUG_EVENT_DEVICE_LEFT, LIBUSB_HOTPLUG_ENUMERATE,
        kConverterVendor, kConverterProduct, LIBUSB_HOTPLUG_MATCH_ANY, hotplugEvent, this,
        &hotplugHandle_);
    if (registered != LIBUSB_SUCCESS) {
        changed_ = nullptr;
        return false;
    }
    watching_ = true;
    // The single first report, made before returning, as ConverterTransport requires.
    changed_(converters_ > 0);
    events_ = std::thread([this] {
        while (!stopEvents_) {
            // Sleeps in poll until libusb has an event; the destructor interrupts it.
            timeval wait{60, 0};
            // The 60 s timeout only bounds each poll; stopping relies on the interrupt.
            libusb_handle_events_timeout_completed(context_, &wait, nullptr);
        }
    });
    return true;
}

void LibusbTransport::converterEvent(bool arrived)
{
    // Example: one converter plugged in and then pulled out gives a count of 0, so false is
    // reported. A count below zero is reported as 0.
    const int count = arrived ? ++converters_ : std::max(0, --converters_);
    if (watching_)
        changed_(count > 0);
}

bool LibusbTransport::attached()
{
    // With hot-plug, the count answers without touching the bus.
    if (watching_)
        return converters_ > 0;
    return lookForConverter();
}

bool LibusbTransport::lookForConverter()
{
    if (!context_)
        return false;
    libusb_device** devices = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &devices);
    bool found = false;
    // The loop stops at the first matching vendor and product.
    for (ssize_t i = 0; i < count && !found; ++i) {
        libusb_device_descriptor descriptor{};
        if (libusb_get_device_descriptor(devices[i], &descriptor) == 0)
            found = descriptor.idVendor == kConverterVendor && descriptor.idProduct == kConverterProduct;
    }
    // A negative count is an error that returned no list to free.
    if (count >= 0)
        libusb_free_device_list(devices, 1);
    return found;
}

bool LibusbTransport::open()
{
    // Called before every write, so an open device costs nothing.
    if (handle_)
        return true;
    if (!context_)
        return false;
    handle_ = libusb_open_device_with_vid_pid(context_, kConverterVendor, kConverterProduct);
    if (!handle_)
        return false;

    // Find the interface that owns OUT endpoint 1 and the transfer type it declares.
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(libusb_get_device(handle_), &config) == 0) {
        for (int i = 0; i < config->bNumInterfaces && claimedInterface_ < 0; ++i) {
            const libusb_interface& interface = config->interface[i];
            for (int a = 0; a < interface.num_altsetting && claimedInterface_ < 0; ++a) {
                const libusb_interface_descriptor& setting = interface.altsetting[a];
                for (int e = 0; e < setting.bNumEndpoints; ++e) {
                    const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
                    if (endpoint.bEndpointAddress == kConverterEndpoint) {
                        claimedInterface_ = setting.bInterfaceNumber;
                        // The low two bits of bmAttributes hold the endpoint's transfer type.
                        interruptEndpoint_ = (endpoint.bmAttributes & 0x03) == LIBUSB_TRANSFER_TYPE_INTERRUPT;
                        break;
                    }
                }
            }
        }
        libusb_free_config_descriptor(config);
    }
    // If no interface declares the endpoint, interface 0 is tried.
    if (claimedInterface_ < 0)
        claimedInterface_ = 0;
    // Lets the claim succeed when a kernel driver has the interface bound.
    libusb_set_auto_detach_kernel_driver(handle_, 1);
    if (libusb_claim_interface(handle_, claimedInterface_) != 0) {
        release();
        return false;
    }
    return true;
}

bool LibusbTransport::write(const Packet& packet, std::chrono::milliseconds timeout)
{
    if (!open())
        return false;
    int sent = 0;
    auto* data = const_cast<unsigned char*>(packet.data());
    const auto milliseconds = static_cast<unsigned int>(timeout.count());
    const int result = interruptEndpoint_
        ? libusb_interrupt_transfer(handle_, kConverterEndpoint, data, kPacketSize, &sent, milliseconds)
        : libusb_bulk_transfer(handle_, kConverterEndpoint, data, kPacketSize, &sent, milliseconds);
    // A timeout keeps the device open and returns false. Any other error closes it.
    if (result != 0 && result != LIBUSB_ERROR_TIMEOUT) {
        // Unplugged or broken: let go so the next packet opens the device afresh.
        release();
        return false;
    }
    return result == 0;
}

void LibusbTransport::release()
{
    if (!handle_)
        return;
    if (claimedInterface_ >= 0)
        libusb_release_interface(handle_, claimedInterface_);
    libusb_close(handle_);
    handle_ = nullptr;
    // Reset to -1 so the next open searches the configuration again.
    claimedInterface_ = -1;
}

} // namespace corvela
