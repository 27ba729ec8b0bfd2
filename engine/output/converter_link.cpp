#include "output/converter_link.h"

#include <algorithm>

namespace corvela {

ConverterLink::ConverterLink(std::unique_ptr<ConverterTransport> transport)
    : transport_(std::move(transport)), writer_([this] { run(); })
{
}

ConverterLink::~ConverterLink()
{
    shutdown();
}

void ConverterLink::send(PacketKind kind, const Packet& packet)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        if (kind == PacketKind::Frame) {
            // A stalled converter must not make frames pile up: the newer frame of a half wins.
            const auto waitingFrames = std::count_if(queue_.begin(), queue_.end(),
                [](const Item& item) { return item.kind == PacketKind::Frame; });
            if (static_cast<std::size_t>(waitingFrames) >= kMaxWaitingFrames) {
                auto sameHalf = std::find_if(queue_.begin(), queue_.end(), [&](const Item& item) {
                    return item.kind == PacketKind::Frame && item.packet[0] == packet[0];
                });
                if (sameHalf == queue_.end())
                    sameHalf = std::find_if(queue_.begin(), queue_.end(),
                        [](const Item& item) { return item.kind == PacketKind::Frame; });
                queue_.erase(sameHalf);
            }
        }
        queue_.push_back({kind, packet});
    }
    wake_.notify_one();
}

void ConverterLink::setCompletion(Completion completion)
{
    std::lock_guard lock(mutex_);
    completion_ = std::move(completion);
}

void ConverterLink::waitIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ConverterLink::shutdown()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        stopping_ = true;
    }
    wake_.notify_one();
    if (writer_.joinable())
        writer_.join();
    transport_->release();
}

void ConverterLink::run()
{
    for (;;) {
        Item item;
        Completion completion;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            item = queue_.front();
            queue_.pop_front();
            busy_ = true;
            completion = completion_;
        }
        bool written = false;
        if (item.kind != PacketKind::Start || transport_->attached())
            written = transport_->write(item.packet, kWriteTimeout);
        if (completion)
            completion(item.kind, written);
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

} // namespace corvela
