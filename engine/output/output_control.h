#pragma once
// The output tick, start/freeze, converter reset, blackouts and the channel range switch.

#include "output/converter_link.h"
#include "output/desk.h"

#include <mutex>

namespace corvela {

// Receives what the output tick computes, beside the converter; called on the tick's thread.
class OutputListener {
public:
    virtual ~OutputListener() = default;
    // After every tick's output levels were computed.
    virtual void levelsComputed(const PerChannel<std::uint8_t>& output) = 0;
    // Frozen or reset: nothing more until the next tick; the last levels stay the look.
    virtual void outputStopped() = 0;
    // The program closes: nothing more at all.
    virtual void outputClosed() = 0;
};

// The output tick may run on a thread of its own (OutputTicker), so that no window, however
// long it draws, delays a packet. The desk's thread then hands over what the levels are made of
// with publish() and takes back what was sent with takeSent(); everything else here is safe to
// call from either thread.
class OutputControl {
public:
    OutputControl(Desk& desk, ConverterLink& link);

    // One output tick on the desk's own thread: publish(), tickOnTime(), takeSent(). Returns
    // false when the output stopped.
    bool tick();

    // Desk's thread: copies what the output levels are made of (levels, modes, flags, master)
    // for the next tick on the tick's thread.
    void publish();
    // Tick's thread: one output tick from what was published last: the 510 output levels, the
    // packet to the link, the listener. Does nothing unless the output runs. Returns false when
    // the output stopped at this tick (the stop flag was set).
    bool tickOnTime();
    // Desk's thread: the output levels of the last tick into the desk (the universe view and
    // the mastered value labels show them); false when no tick ran since the last call.
    bool takeSent();

    // Start: sends the start command and lets the timer run.
    void start();
    // Freeze: nothing is sent until the next start.
    void freeze();
    // The start/freeze button: freezes a running output, starts a frozen one.
    void toggleRunning();
    // Freezes and sends the converter reset.
    void reset();
    // A packet the link has handled; called on the desk's thread, and only for the kinds it
    // wants to hear of.
    void packetHandled(PacketKind kind, bool written);
    static constexpr bool wantsReport(PacketKind kind) { return kind == PacketKind::Reset; }

    // Running: the output ticks and the start/freeze button offers the freeze. The one record
    // of it; the console's caption and the ticks follow it.
    bool running() const;
    bool startedByOperator() const;
    bool stopFlag() const;
    void setStopFlag(bool stop);
    bool closing() const;
    // The program ends: no tick sends anything any more.
    void close();
    int packetHalf() const;
    void setListener(OutputListener* listener);

    // The master fader position of a blackout: the bottom, master 0.
    static constexpr int kMasterDarkPosition = 255;

    // Console blackout: returns the master position to move the master fader to.
    int toggleConsoleBlackout();
    // Menu blackout: every channel follows the master while it is on, and the channel modes it
    // found come back when it goes off; returns the master position. The two blackouts switch
    // independently of each other.
    int toggleMenuBlackout();
    bool menuBlackout() const { return menuBlackout_; }

private:
    void buildFramePacket();
    void stopped();

    Desk& desk_; // the desk's thread only
    ConverterLink& link_;
    mutable std::mutex mutex_; // guards everything below but the blackout state
    OutputListener* listener_ = nullptr;
    // What the output levels are made of, as published.
    PerChannel<std::uint8_t> level_{};
    PerChannel<ChannelMode> mode_{};
    PerChannel<char> flag_{};
    int master_ = 255;
    PerChannel<std::uint8_t> sent_{};    // output levels of the last tick
    bool sentNew_ = false;
    Packet packet_{};
    int packetHalf_ = +1;
    bool running_ = true;
    bool startedByOperator_ = false;
    bool stopFlag_ = false;
    bool closing_ = false;
    bool menuBlackout_ = false;
    PerChannel<ChannelMode> savedModes_{};
};

} // namespace corvela
