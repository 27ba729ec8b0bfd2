#include "output/network_sender.h"

#include "output/real_time.h"

namespace corvela {

NetworkSender::NetworkSender(std::unique_ptr<NetworkTransport> transport, ProblemListener listener)
    : transport_(std::move(transport)), listener_(std::move(listener)), thread_([this] { run(); })
{
}

NetworkSender::~NetworkSender()
{
    shutdown();
}

void NetworkSender::send(const DmxFrame& frame)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        if (!queue_.empty() && !queue_.back().termination)
            queue_.back().frame = frame;
        else
            queue_.push_back({false, frame});
    }
    wake_.notify_one();
}

void NetworkSender::terminate()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        if (queue_.empty() || !queue_.back().termination)
            queue_.push_back({true, {}});
    }
    wake_.notify_one();
}

void NetworkSender::waitIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void NetworkSender::shutdown()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void NetworkSender::run()
{
    // The packets of a tick leave with it, however busy the machine; refused, nothing changes.
    requestRealTimeScheduling(kOutputThreadPriority);
    for (;;) {
        Item item;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            item = queue_.front();
            queue_.pop_front();
            busy_ = true;
        }
        if (item.termination) {
            report(transport_->sendTermination(lastFrame_));
        } else {
            lastFrame_ = item.frame;
            report(transport_->sendFrame(item.frame));
        }
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

void NetworkSender::report(const std::string& problem)
{
    if (reported_ == problem)
        return;
    // The first success is no news; only a problem, or the end of one, is.
    const bool firstSuccess = !reported_ && problem.empty();
    reported_ = problem;
    if (!firstSuccess && listener_)
        listener_(problem);
}

} // namespace corvela
