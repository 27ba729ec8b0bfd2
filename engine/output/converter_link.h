#pragma once
// The link to the USB-DMX converter. Packets are written on the link's own thread in the
// order they were made, so a slow or stalled converter never holds up the desk.

#include "output/desk.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace corvela {

inline constexpr std::uint8_t kHeaderLowerHalf = 0x7F;
inline constexpr std::uint8_t kHeaderUpperHalf = 0xFF;
inline constexpr std::uint8_t kCommandStart = 0xEE;
inline constexpr std::uint8_t kCommandStartArgument = 0x02;
inline constexpr std::uint8_t kCommandReset = 0x58;
inline constexpr std::chrono::milliseconds kWriteTimeout{1000};

enum class PacketKind { Frame, Start, Reset };

// Reaches the converter device. Called only from the link's writer thread.
class ConverterTransport {
public:
    virtual ~ConverterTransport() = default;
    // True when a converter is plugged in.
    virtual bool attached() = 0;
    // Writes one whole packet, opening the device first when needed; false on any failure.
    virtual bool write(const Packet& packet, std::chrono::milliseconds timeout) = 0;
    // Lets go of the device.
    virtual void release() = 0;
};

class ConverterLink {
public:
    // Frame packets beyond this many waiting ones replace the older packet of the same half.
    static constexpr std::size_t kMaxWaitingFrames = 2;

    using Completion = std::function<void(PacketKind, bool written)>;

    explicit ConverterLink(std::unique_ptr<ConverterTransport> transport);
    ~ConverterLink();
    ConverterLink(const ConverterLink&) = delete;
    ConverterLink& operator=(const ConverterLink&) = delete;

    // Queues a copy of the packet. A start command is only written when a converter is attached.
    void send(PacketKind kind, const Packet& packet);
    // Called on the writer thread after each packet was handled.
    void setCompletion(Completion completion);
    // Blocks until every queued packet was handled (tests and program end).
    void waitIdle();
    // Writes what is queued, stops the writer thread and lets go of the device.
    void shutdown();

private:
    struct Item {
        PacketKind kind;
        Packet packet;
    };
    void run();

    std::unique_ptr<ConverterTransport> transport_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Item> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    Completion completion_;
    std::thread writer_;
};

} // namespace corvela
