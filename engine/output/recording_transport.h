#pragma once
// A converter stand-in that records every packet written to it; used by tests, benchmarks
// and tools in place of the USB transport.

#include "output/converter_link.h"

#include <atomic>
#include <memory>
#include <vector>

namespace corvela {

class RecordingTransport : public ConverterTransport {
public:
    // Shared with the owner of the link, which keeps reading after handing the transport over.
    struct Record {
        std::mutex mutex;
        std::vector<Packet> written;
        std::atomic<bool> attached{true};
        bool stalled = false; // writes wait until it clears
        std::atomic<int> writesBegun{0};
        int releases = 0; // times the link let go of the device
        bool reportsArrivals = false; // set before the link is made: acts as a hot-plug watcher
        std::function<void(bool)> arrivals;
        std::condition_variable changed;
        // Plugs the converter in or out; a watching transport reports it.
        void plug(bool in)
        {
            attached = in;
            if (arrivals)
                arrivals(in);
        }
        std::vector<Packet> packets()
        {
            std::lock_guard lock(mutex);
            return written;
        }
        void clear()
        {
            std::lock_guard lock(mutex);
            written.clear();
        }
        void setStalled(bool stall)
        {
            {
                std::lock_guard lock(mutex);
                stalled = stall;
            }
            changed.notify_all();
        }
        // Wait at most the given time until that many writes have begun, or the link has let
        // go of the device.
        bool waitForWrites(int count, std::chrono::milliseconds longest)
        {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, longest, [&] { return writesBegun >= count; });
        }
        bool waitForRelease(std::chrono::milliseconds longest)
        {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, longest, [this] { return releases > 0; });
        }
    };

    explicit RecordingTransport(std::shared_ptr<Record> record) : record_(std::move(record)) {}

    bool attached() override { return record_->attached; }
    bool watchArrivals(std::function<void(bool present)> changed) override
    {
        if (!record_->reportsArrivals)
            return false;
        changed(record_->attached);
        record_->arrivals = std::move(changed);
        return true;
    }
    bool write(const Packet& packet, std::chrono::milliseconds) override
    {
        std::unique_lock lock(record_->mutex);
        ++record_->writesBegun;
        record_->changed.notify_all();
        record_->changed.wait(lock, [this] { return !record_->stalled; });
        if (!record_->attached)
            return false;
        record_->written.push_back(packet);
        return true;
    }
    void release() override
    {
        {
            std::lock_guard lock(record_->mutex);
            ++record_->releases;
        }
        record_->changed.notify_all();
    }

private:
    std::shared_ptr<Record> record_;
};

} // namespace corvela
