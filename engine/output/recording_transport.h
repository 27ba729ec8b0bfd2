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
        std::atomic<bool> stalled{false}; // writes wait until it clears
        std::condition_variable released;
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
            released.notify_all();
        }
    };

    explicit RecordingTransport(std::shared_ptr<Record> record) : record_(std::move(record)) {}

    bool attached() override { return record_->attached; }
    bool write(const Packet& packet, std::chrono::milliseconds) override
    {
        std::unique_lock lock(record_->mutex);
        record_->released.wait(lock, [this] { return !record_->stalled; });
        if (!record_->attached)
            return false;
        record_->written.push_back(packet);
        return true;
    }
    void release() override { record_->setStalled(false); }

private:
    std::shared_ptr<Record> record_;
};

} // namespace corvela
