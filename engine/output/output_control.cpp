/*
 * Computes the output levels on each tick from a published copy of the desk's levels, modes, flags
 * and master, and sends the lower and upper half of the channels to the converter link on
 * alternate ticks. publish() moves desk data in, tickOnTime() computes and sends, and takeSent()
 * moves the results back. All three lock one mutex, which also guards the running, stop and
 * closing state that start, freeze, reset and close change. The blackout toggles work on the desk
 * alone, outside that mutex.
 */
#include "output/output_control.h"

#include <algorithm>

namespace corvela {

OutputControl::OutputControl(Desk& desk, ConverterLink& link) : desk_(desk), link_(link)
{
    savedModes_.fill(ChannelMode::Plain);
    mode_.fill(ChannelMode::Plain);
    flag_.fill(kFlagNormal);
}

void OutputControl::buildFramePacket()
{
    // -1 selects the lower half, where byte 1 carries channel 1. +1 selects the upper half, where
    // byte 1 carries channel 256 and byte k carries channel 255 + k.
    const bool lower = packetHalf_ == -1;
    const int first = lower ? 1 : 256;
    packet_[0] = lower ? kHeaderLowerHalf : kHeaderUpperHalf;
    for (int byte = 1; byte < kPacketSize; ++byte)
        packet_[byte] = sent_[first + byte - 1];
}

bool OutputControl::tick()
{
    // publish(), tickOnTime() and takeSent() each take the mutex themselves, and std::mutex is not
    // recursive, so they run outside this block's lock.
    publish();
    {
        std::lock_guard lock(mutex_);
        if (closing_)
            return false;
        // A tick on the desk's thread runs whatever the state; the caller stops its timer after it.
        running_ = true;
    }
    const bool goesOn = tickOnTime();
    takeSent();
    return goesOn;
}

void OutputControl::publish()
{
    std::lock_guard lock(mutex_);
    level_ = desk_.level;
    mode_ = desk_.mode;
    flag_ = desk_.flag;
    master_ = desk_.master();
}

bool OutputControl::tickOnTime()
{
    std::lock_guard lock(mutex_);
    if (closing_ || !running_)
        return false;
    // The value starts at +1, so the first tick flips it to -1 and sends the lower half, the next
    // tick the upper half, and so on. Every channel is still computed on each tick.
    packetHalf_ = -packetHalf_;
    for (int channel = 1; channel <= kChannelCount; ++channel)
        sent_[channel] = outputLevelOf(level_[channel], mode_[channel], flag_[channel], master_);
    sentNew_ = true;
    buildFramePacket();
    link_.send(PacketKind::Frame, packet_);
    // The listener runs with the mutex held, so it must not call back into the locking methods of
    // this class.
    if (listener_)
        listener_->levelsComputed(sent_);
    if (stopFlag_) {
        running_ = false;
        if (listener_)
            listener_->outputStopped();
    }
    return !stopFlag_;
}

bool OutputControl::takeSent()
{
    std::lock_guard lock(mutex_);
    if (desk_.channelRange == 0)
        desk_.channelRange = kFullChannelRange;
    if (!sentNew_)
        return false;
    desk_.output = sent_;
    sentNew_ = false;
    return true;
}

void OutputControl::start()
{
    std::lock_guard lock(mutex_);
    running_ = true;
    startedByOperator_ = true;
    // The start command overwrites the packet's first two bytes; the next tick's buildFramePacket
    // writes the whole packet again.
    packet_[0] = kCommandStart;
    packet_[1] = kCommandStartArgument;
    link_.send(PacketKind::Start, packet_);
    stopFlag_ = false;
}

// Expects the caller to hold the mutex; it does not lock it itself.
void OutputControl::stopped()
{
    running_ = false;
    if (listener_)
        listener_->outputStopped();
}

void OutputControl::freeze()
{
    std::lock_guard lock(mutex_);
    // The flag stays set until start() or until the link reports a reset as written.
    stopFlag_ = true;
    stopped();
}

void OutputControl::close()
{
    std::lock_guard lock(mutex_);
    closing_ = true;
    running_ = false;
    if (listener_)
        listener_->outputClosed();
}

void OutputControl::toggleRunning()
{
    if (running())
        freeze();
    else
        start();
}

void OutputControl::reset()
{
    // freeze() takes the mutex and releases it before this lock is taken.
    freeze();
    std::lock_guard lock(mutex_);
    packet_[0] = kCommandReset;
    link_.send(PacketKind::Reset, packet_);
}

void OutputControl::packetHandled(PacketKind kind, bool written)
{
    std::lock_guard lock(mutex_);
    // A reset the link could not write leaves the stop flag set.
    if (kind == PacketKind::Reset && written)
        stopFlag_ = false;
}

bool OutputControl::running() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

bool OutputControl::startedByOperator() const
{
    std::lock_guard lock(mutex_);
    return startedByOperator_;
}

bool OutputControl::stopFlag() const
{
    std::lock_guard lock(mutex_);
    return stopFlag_;
}

void OutputControl::setStopFlag(bool stop)
{
    std::lock_guard lock(mutex_);
    stopFlag_ = stop;
}

bool OutputControl::closing() const
{
    std::lock_guard lock(mutex_);
    return closing_;
}

int OutputControl::packetHalf() const
{
    std::lock_guard lock(mutex_);
    return packetHalf_;
}

void OutputControl::setListener(OutputListener* listener)
{
    std::lock_guard lock(mutex_);
    listener_ = listener;
}

// Both blackouts pull the master to its dark end; the master comes back to where it stood before
// the first of them went on once the last of them goes off.
int OutputControl::toggleConsoleBlackout()
{
    if (!desk_.blackout) {
        // If the menu blackout is already on, the saved position is the one from before it and
        // must not be overwritten with the dark position.
        if (!menuBlackout_)
            desk_.savedMasterPosition = desk_.masterPosition;
        desk_.blackout = true;
        return kMasterDarkPosition;
    }
    desk_.blackout = false;
    // Example: with the master at 40, switching the console blackout on saves 40 and returns 255;
    // switching it off with no menu blackout returns 40.
    return menuBlackout_ ? kMasterDarkPosition : desk_.savedMasterPosition;
}

int OutputControl::toggleMenuBlackout()
{
    if (!menuBlackout_) {
        savedModes_ = desk_.mode;
        // Every channel then follows the master, which this call moves to its dark end.
        std::fill(desk_.mode.begin(), desk_.mode.end(), ChannelMode::Mastered);
        if (!desk_.blackout)
            desk_.savedMasterPosition = desk_.masterPosition;
        menuBlackout_ = true;
        return kMasterDarkPosition;
    }
    desk_.mode = savedModes_;
    menuBlackout_ = false;
    return desk_.blackout ? kMasterDarkPosition : desk_.savedMasterPosition;
}

} // namespace corvela
