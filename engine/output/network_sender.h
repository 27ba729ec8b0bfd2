#pragma once
// One network output's sending thread. The desk hands frames over and goes on at once; a
// network that blocks, a refused packet or a dead olad only ever holds up this thread.

#include "output/network_packets.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace corvela {

// Reaches one kind of receiver. Called only from the sender's thread. Each call returns what
// went wrong, or nothing when the data went out.
class NetworkTransport {
public:
    virtual ~NetworkTransport() = default;
    virtual std::string sendFrame(const DmxFrame& frame) = 0;
    // Tells receivers the stream ends (the output was switched off, frozen or the program
    // closes). Protocols without such a message send nothing.
    virtual std::string sendTermination(const DmxFrame& lastFrame)
    {
        static_cast<void>(lastFrame);
        return {};
    }
    // Whether sendTermination sends anything; one that sends nothing tells nothing either.
    virtual bool sendsTermination() const { return false; }
};

class NetworkSender {
public:
    // Called on the sender's thread whenever the outcome changes: empty once data goes out
    // again, otherwise the new problem. Repeats of the same problem are not reported.
    using ProblemListener = std::function<void(const std::string& problem)>;

    NetworkSender(std::unique_ptr<NetworkTransport> transport, ProblemListener listener);
    ~NetworkSender();
    NetworkSender(const NetworkSender&) = delete;
    NetworkSender& operator=(const NetworkSender&) = delete;

    // A frame still waiting is replaced by the newer one: a blocked network never piles up frames.
    void send(const DmxFrame& frame);
    // Sent after the frame handed over before it; never dropped.
    void terminate();
    // Until the next frame or termination, the last frame goes out again every `interval`: the
    // receivers keep the look while the desk's output is frozen.
    void hold(std::chrono::milliseconds interval);
    // Blocks until everything handed over was handled (tests, benchmarks).
    void waitIdle();
    // Handles what is waiting, then stops the thread.
    void shutdown();

private:
    void run();
    void report(const std::string& problem);

    std::unique_ptr<NetworkTransport> transport_;
    ProblemListener listener_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    struct Item {
        bool termination = false;
        DmxFrame frame{};
    };
    std::deque<Item> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::optional<std::chrono::milliseconds> holdInterval_;
    // Only touched on the sender's thread.
    DmxFrame lastFrame_{};
    bool frameSent_ = false;
    std::optional<std::string> reported_;
    std::thread thread_;
};

} // namespace corvela
