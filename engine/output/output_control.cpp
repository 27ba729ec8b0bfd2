#include "output/output_control.h"

#include <algorithm>

namespace corvela {

OutputControl::OutputControl(Desk& desk, ConverterLink& link) : desk_(desk), link_(link)
{
    savedModes_.fill(ChannelMode::Plain);
}

void OutputControl::buildFramePacket()
{
    const bool lower = packetHalf_ == -1;
    const int first = lower ? 1 : 256;
    packet_[0] = lower ? kHeaderLowerHalf : kHeaderUpperHalf;
    for (int byte = 1; byte < kPacketSize; ++byte)
        packet_[byte] = desk_.output[first + byte - 1];
}

bool OutputControl::tick()
{
    if (closing_)
        return false;
    packetHalf_ = -packetHalf_;
    if (desk_.channelRange == 0)
        desk_.channelRange = kFullChannelRange;
    desk_.computeOutputLevels();
    buildFramePacket();
    link_.send(PacketKind::Frame, packet_);
    if (listener_)
        listener_->levelsComputed(desk_);
    if (stopFlag_) {
        running_ = false;
        if (listener_)
            listener_->outputStopped();
    }
    return !stopFlag_;
}

void OutputControl::start()
{
    running_ = true;
    startedByOperator_ = true;
    packet_[0] = kCommandStart;
    packet_[1] = kCommandStartArgument;
    link_.send(PacketKind::Start, packet_);
    stopFlag_ = false;
}

void OutputControl::freeze()
{
    running_ = false;
    stopFlag_ = true;
    if (listener_)
        listener_->outputStopped();
}

void OutputControl::close()
{
    closing_ = true;
    running_ = false;
    if (listener_)
        listener_->outputStopped();
}

void OutputControl::toggleRunning()
{
    if (running_)
        freeze();
    else
        start();
}

void OutputControl::reset()
{
    freeze();
    packet_[0] = kCommandReset;
    link_.send(PacketKind::Reset, packet_);
}

void OutputControl::packetHandled(PacketKind kind, bool written)
{
    if (kind == PacketKind::Reset && written)
        stopFlag_ = false;
}

// Both blackouts pull the master to its dark end; the master comes back to where it stood before
// the first of them went on once the last of them goes off.
int OutputControl::toggleConsoleBlackout()
{
    if (!desk_.blackout) {
        if (!menuBlackout_)
            desk_.savedMasterPosition = desk_.masterPosition;
        desk_.blackout = true;
        return kMasterDarkPosition;
    }
    desk_.blackout = false;
    return menuBlackout_ ? kMasterDarkPosition : desk_.savedMasterPosition;
}

int OutputControl::toggleMenuBlackout()
{
    if (!menuBlackout_) {
        savedModes_ = desk_.mode;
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
