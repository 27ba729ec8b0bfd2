#pragma once
// The output tick, start/freeze, converter reset, blackouts and the channel range switch.

#include "output/converter_link.h"
#include "output/desk.h"

namespace corvela {

// Receives what the output tick computes, beside the converter.
class OutputListener {
public:
    virtual ~OutputListener() = default;
    // After every tick's output levels were computed.
    virtual void levelsComputed(const Desk& desk) = 0;
    // Frozen, reset or closing: nothing more until the next tick.
    virtual void outputStopped() = 0;
};

class OutputControl {
public:
    OutputControl(Desk& desk, ConverterLink& link);

    // One output tick. Returns false when the output timer must be switched off.
    bool tick();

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

    // Running: the output timer runs and the start/freeze button offers the freeze. The one
    // record of it; the console's caption and timer follow it.
    bool running() const { return running_; }
    bool startedByOperator() const { return startedByOperator_; }
    bool stopFlag() const { return stopFlag_; }
    void setStopFlag(bool stop) { stopFlag_ = stop; }
    bool closing() const { return closing_; }
    // The program ends: no tick sends anything any more.
    void close();
    int packetHalf() const { return packetHalf_; }
    void setListener(OutputListener* listener) { listener_ = listener; }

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

    Desk& desk_;
    ConverterLink& link_;
    OutputListener* listener_ = nullptr;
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
