/*
 * Runs one output's transport on a thread of its own, fed through a queue under one mutex. send,
 * terminate and hold only change the queue or the hold interval and wake the thread; run takes one
 * item at a time and calls the transport outside the lock. report passes on only changes of
 * outcome.
 */
#include "output/network_sender.h"

#include "output/real_time.h"

namespace corvela {

// thread_ is declared after every member run() reads, so all are built before the thread starts.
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
        // A new frame ends any hold. Only a queued frame is overwritten; behind a termination the
        // frame is queued anew, keeping the termination first.
        holdInterval_.reset();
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
        holdInterval_.reset();
        if (queue_.empty() || !queue_.back().termination)
            queue_.push_back({true, {}});
    }
    wake_.notify_one();
}

void NetworkSender::hold(std::chrono::milliseconds interval)
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        holdInterval_ = interval;
    }
    wake_.notify_one();
}

void NetworkSender::waitIdle()
{
    std::unique_lock lock(mutex_);
    // busy_ covers the item already taken off the queue but still being sent.
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void NetworkSender::shutdown()
{
    {
        std::lock_guard lock(mutex_);
        // Later calls, the destructor's included, return at once; send, terminate and hold are
        // ignored from here on.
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
            const auto woken = [this] { return stopping_ || !queue_.empty(); };
            // A termination clears frameSent_, so nothing is repeated after it.
            if (holdInterval_ && frameSent_) {
                // Held: the last frame again whenever the interval passes with nothing new.
                if (!wake_.wait_for(lock, *holdInterval_, woken))
                    queue_.push_back({false, lastFrame_});
            } else {
                // Also wakes on hold, so the next pass takes the timed branch.
                wake_.wait(lock, [&] { return woken() || (holdInterval_ && frameSent_); });
            }
            // run returns only with an empty queue, so shutdown still sends what was waiting.
            if (queue_.empty()) {
                if (stopping_)
                    return;
                continue;
            }
            item = queue_.front();
            queue_.pop_front();
            busy_ = true;
        }
        if (item.termination) {
            // A protocol without a termination message sent nothing, so it has nothing to tell.
            if (transport_->sendsTermination())
                report(transport_->sendTermination(lastFrame_));
            frameSent_ = false;
        } else {
            lastFrame_ = item.frame;
            frameSent_ = true;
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
    // First "" is recorded silently; then "timeout" is told, a repeated "timeout" dropped, and the
    // next "" told as the problem's end.
    if (reported_ == problem)
        return;
    // The first success is no news; only a problem, or the end of one, is.
    const bool firstSuccess = !reported_ && problem.empty();
    reported_ = problem;
    if (!firstSuccess && listener_)
        listener_(problem);
}

} // namespace corvela
