#pragma once
// The OLA output: frames go to olad through OLA's C++ client library. The connection is made
// at the first frame and made again, at most once a second, whenever olad was not there or
// went away, so olad may start after the desk or restart under it.

#include "output/network_sender.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace corvela {

inline constexpr std::uint16_t kOlaRpcPort = 9010;

class OlaTransport : public NetworkTransport {
public:
    static constexpr std::chrono::milliseconds kReconnectInterval{1000};
    // An olad that has answered nothing for this long counts as hung: frames wait for it.
    static constexpr std::chrono::milliseconds kAnswerTimeout{2000};
    // How long a frame waits for olad's answer before the next one may go.
    static constexpr std::chrono::milliseconds kAnswerWait{20};

    OlaTransport(int universe, std::uint16_t rpcPort);
    ~OlaTransport() override;
    std::string sendFrame(const DmxFrame& frame) override;

private:
    struct Connection;
    std::string connect();

    int universe_;
    std::uint16_t rpcPort_;
    std::unique_ptr<Connection> connection_;
    std::chrono::steady_clock::time_point nextAttempt_{};
};

} // namespace corvela
