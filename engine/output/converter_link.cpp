/*
 * Runs a writer thread that passes packets to a ConverterTransport in queue order, with all shared
 * data in a State held by shared_ptr. send() queues a packet under the state mutex and wakes the
 * writer; it drops frames while framesWanted() says no converter will take them, and it bounds how
 * many frames and commands may wait. run() takes one item at a time, writes it outside the lock,
 * records frame failures and reports each result to the completion. shutdown() drains the queue
 * within a wait, then joins the writer or, if a write hangs, detaches it.
 */
#include "output/converter_link.h"

#include "output/real_time.h"

#include <algorithm>

namespace corvela {

ConverterLink::ConverterLink(std::unique_ptr<ConverterTransport> transport, const Clock& clock)
    : state_(std::make_shared<State>(clock))
{
    // The transport must sit in the state before watchArrivals, since its first report already
    // writes state->present.
    state_->transport = std::move(transport);
    // The transport, which the state owns, reports no more once it is gone.
    State* state = state_.get();
    // The lambda holds a raw pointer: a shared_ptr copy stored inside the transport would keep
    // alive the State that owns that transport.
    const bool watched = state->transport->watchArrivals([state](bool present) {
        std::lock_guard lock(state->mutex);
        state->present = present;
        if (present)
            state->failedAt.reset(); // plugged in: the next frame goes to it
    });
    {
        std::lock_guard lock(state_->mutex);
        state_->watched = watched;
    }
    // The writer holds its own shared_ptr, so State stays alive if shutdown detaches it.
    writer_ = std::thread([state = state_] { run(state); });
}

bool ConverterLink::framesWanted(const State& state)
{
    // Without a watching transport, present keeps its default of true, and only failedAt decides.
    if (state.watched && !state.present)
        return false;
    // Example: a frame failed at 5.0 s and kLookInterval is 1 s, so a frame at 5.4 s is dropped
    // and one at 6.0 s is tried.
    return !state.failedAt || state.clock.now() - *state.failedAt >= kLookInterval;
}

ConverterLink::~ConverterLink()
{
    shutdown();
}

void ConverterLink::send(PacketKind kind, const Packet& packet)
{
    auto& state = *state_;
    {
        std::lock_guard lock(state.mutex);
        if (state.stopping)
            return;
        auto& queue = state.queue;
        // A dropped frame never enters the queue, so no completion is reported for it.
        if (kind == PacketKind::Frame && !framesWanted(state))
            return; // no converter to take it: nothing to do until one may be there
        if (kind == PacketKind::Frame) {
            // A stalled converter must not make frames pile up: the newer frame of a half wins.
            const auto waitingFrames = std::count_if(
                queue.begin(), queue.end(), [](const Item& item) { return item.kind == PacketKind::Frame; });
            // Example: the queue holds a lower-half frame and an upper-half frame, and a new
            // lower-half frame arrives. The first byte, which tells the half, matches the older
            // lower one, which is erased, and the new frame goes to the end.
            if (static_cast<std::size_t>(waitingFrames) >= kMaxWaitingFrames) {
                auto sameHalf = std::find_if(queue.begin(), queue.end(), [&](const Item& item) {
                    return item.kind == PacketKind::Frame && item.packet[0] == packet[0];
                });
                if (sameHalf == queue.end())
                    sameHalf = std::find_if(
                        queue.begin(), queue.end(), [](const Item& item) { return item.kind == PacketKind::Frame; });
                // The erase never gets end(): a count of at least kMaxWaitingFrames means a frame
                // is waiting.
                queue.erase(sameHalf);
            }
        } else {
            // Nor commands: the newer command replaces the oldest waiting one of its kind.
            const auto sameKind = [&](const Item& item) { return item.kind == kind; };
            // With a limit of 2, a third waiting Start erases the oldest Start, and Resets are not
            // touched.
            if (static_cast<std::size_t>(std::count_if(queue.begin(), queue.end(), sameKind)) >= kMaxWaitingCommands)
                queue.erase(std::find_if(queue.begin(), queue.end(), sameKind));
        }
        queue.push_back({kind, packet});
    }
    state.wake.notify_one();
}

void ConverterLink::setCompletion(Completion completion)
{
    // A separate mutex lets a completion call send() without deadlock. Once this returns, the old
    // completion is no longer running.
    std::lock_guard lock(state_->completionMutex);
    state_->completion = std::move(completion);
}

void ConverterLink::waitIdle()
{
    auto& state = *state_;
    std::unique_lock lock(state.mutex);
    // Waiting on busy as well means this returns only after the last item's completion has
    // returned.
    state.idle.wait(lock, [&] { return state.queue.empty() && !state.busy; });
}

void ConverterLink::shutdown(std::chrono::milliseconds wait)
{
    auto& state = *state_;
    bool hanging = false;
    {
        std::unique_lock lock(state.mutex);
        if (state.stopping)
            return;
        state.stopping = true;
        state.wake.notify_one();
        // On timeout, items not yet taken are dropped. If the writer is still inside a write, busy
        // marks the hang.
        if (!state.idle.wait_for(lock, wait, [&] { return state.queue.empty() && !state.busy; })) {
            state.queue.clear();
            hanging = state.busy;
        }
    }
    if (hanging) {
        {
            std::lock_guard lock(state.completionMutex);
            // Taking the lock waits for any running completion. A late-returning writer then finds
            // none to call.
            state.completion = nullptr;
        }
        // The detached writer keeps State and the transport alive and releases the device when its
        // write returns.
        writer_.detach();
    } else if (writer_.joinable()) {
        writer_.join();
    }
}

void ConverterLink::run(const std::shared_ptr<State>& state)
{
    // The packets of a tick leave with it, however busy the machine; refused, nothing changes.
    requestRealTimeScheduling(kOutputThreadPriority);
    for (;;) {
        Item item;
        {
            std::unique_lock lock(state->mutex);
            // While stopping, the writer keeps taking items and leaves only once the queue is
            // empty.
            state->wake.wait(lock, [&] { return state->stopping || !state->queue.empty(); });
            if (state->queue.empty())
                break;
            item = state->queue.front();
            state->queue.pop_front();
            // busy is set under the same lock as the pop, so waiters never see an empty queue
            // while an item is in flight.
            state->busy = true;
        }
        bool written = false;
        // A Start with no converter attached is counted as not written and is never sent. Frames
        // and Resets are always tried.
        if (item.kind != PacketKind::Start || state->transport->attached())
            written = state->transport->write(item.packet, kWriteTimeout);
        // Only frames set or clear failedAt: a failed command does not stop frames.
        if (item.kind == PacketKind::Frame) {
            std::lock_guard lock(state->mutex);
            if (written)
                state->failedAt.reset();
            else
                state->failedAt = state->clock.now();
        }
        {
            std::lock_guard lock(state->completionMutex);
            if (state->completion)
                state->completion(item.kind, written);
        }
        {
            std::lock_guard lock(state->mutex);
            state->busy = false;
        }
        // notify_all, because waitIdle and shutdown may be waiting at the same time.
        state->idle.notify_all();
    }
    // The release runs on the writer thread, which is the only thread that calls the transport.
    state->transport->release();
}

} // namespace corvela
