#pragma once
// The link to the USB-DMX converter. Packets are written on the link's own thread in the
// order they were made, so a slow or stalled converter never holds up the desk.

#include "app/clock.h"
#include "output/desk.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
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
    // A transport that hears of converters arriving and leaving by itself (a hot-plug callback)
    // reports each change to `changed` from then on, on a thread of its own, and returns true;
    // the first report, given before it returns, is whether one is plugged in now. The others
    // return false, and the link looks by itself.
    virtual bool watchArrivals(std::function<void(bool present)> changed)
    {
        (void)changed;
        return false;
    }
    // Writes one whole packet, opening the device first when needed; false on any failure.
    virtual bool write(const Packet& packet, std::chrono::milliseconds timeout) = 0;
    // Lets go of the device.
    virtual void release() = 0;
};

class ConverterLink {
public:
    // Frame packets beyond this many waiting ones replace the older packet of the same half.
    static constexpr std::size_t kMaxWaitingFrames = 2;
    // Start or reset commands beyond this many waiting ones of their kind replace the oldest.
    static constexpr std::size_t kMaxWaitingCommands = 2;
    // How long closing waits for the packets still queued.
    static constexpr std::chrono::milliseconds kClosingWait{1000};
    // After a frame could not be written, frames are dropped at once, without work, until this
    // long has passed or the transport reports a converter plugged in; the next frame then tries
    // again, so a converter plugged in is used within this time. While the transport reports
    // that none is plugged in, frames are dropped without trying.
    static constexpr std::chrono::seconds kLookInterval{1};

    using Completion = std::function<void(PacketKind, bool written)>;

    explicit ConverterLink(std::unique_ptr<ConverterTransport> transport, const Clock& clock = steadyClock());
    ~ConverterLink();
    ConverterLink(const ConverterLink&) = delete;
    ConverterLink& operator=(const ConverterLink&) = delete;

    // Queues a copy of the packet. Behind a stalled converter a newer command replaces a waiting
    // one of its kind, as a newer frame does, and goes to the end of the queue, so the last
    // commands keep their order. A start command is only written when a converter is attached.
    void send(PacketKind kind, const Packet& packet);
    // Called on the writer thread after each packet was handled.
    void setCompletion(Completion completion);
    // Blocks until every queued packet was handled (tests and program end).
    void waitIdle();
    // Writes what is queued within the wait and drops the rest. A write still hanging then is
    // left to the writer thread, which lets go of the device when it returns; no completion is
    // reported after this.
    void shutdown(std::chrono::milliseconds wait = kClosingWait);

private:
    struct Item {
        PacketKind kind;
        Packet packet;
    };
    // Shared with the writer thread, which outlives the link when a write hangs at closing.
    struct State {
        explicit State(const Clock& time) : clock(time) {}
        const Clock& clock;
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable idle;
        std::deque<Item> queue;
        bool busy = false;
        bool stopping = false;
        std::mutex completionMutex; // held while a completion runs
        Completion completion;
        bool watched = false;            // the transport reports arrivals
        bool present = true;             // what it reported last
        std::optional<Clock::Duration> failedAt; // when a frame could not be written last
        // Last, so that it goes first: its own thread may still report arrivals until then.
        std::unique_ptr<ConverterTransport> transport;
    };
    // Whether a frame made now would be tried; called with the mutex held.
    static bool framesWanted(const State& state);
    static void run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    std::thread writer_;
};

} // namespace corvela
