// The module that sends the OLA output to olad through OLA's C++ client library; loaded by the
// desk's network outputs when an OLA output is first made. The connection is made at the first
// frame and made again, at most once a second, whenever olad was not there or went away, so olad
// may start after the desk or restart under it.

#include "output/ola_module.h"

#include <ola/Callback.h>
#include <ola/DmxBuffer.h>
#include <ola/client/OlaClient.h>
#include <ola/io/SelectServer.h>
#include <ola/network/IPV4Address.h>
#include <ola/network/SocketAddress.h>
#include <ola/network/TCPSocket.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <pthread.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <type_traits>

namespace corvela {

namespace {

// A send to an olad that stopped reading gives up after this; the channel then closes.
constexpr timeval kSendTimeout{0, 500'000};

class OlaTransport final : public NetworkTransport {
public:
    static constexpr std::chrono::milliseconds kReconnectInterval{1000};
    // An olad that has answered nothing for this long counts as hung: frames wait for it.
    static constexpr std::chrono::milliseconds kAnswerTimeout{2000};
    // How long a frame waits for olad's answer before the next one may go.
    static constexpr std::chrono::milliseconds kAnswerWait{20};

    OlaTransport(int universe, std::uint16_t rpcPort) : universe_(universe), rpcPort_(rpcPort) {}
    ~OlaTransport() override; // where Connection is whole
    std::string sendFrame(const DmxFrame& frame) override;

private:
    struct Connection;
    std::string connect();

    int universe_;
    std::uint16_t rpcPort_;
    std::unique_ptr<Connection> connection_;
    std::chrono::steady_clock::time_point nextAttempt_{};
};

struct OlaTransport::Connection {
    ola::io::SelectServer selectServer;
    std::unique_ptr<ola::network::TCPSocket> socket;
    std::unique_ptr<ola::client::OlaClient> client;
    bool closed = false;
    int unanswered = 0;
    std::chrono::steady_clock::time_point lastAnswer{}; // or the first request after all were answered
    std::string refusal; // olad's last answer; empty when it took the frame

    ~Connection()
    {
        if (client)
            client->Stop();
        if (socket)
            selectServer.RemoveReadDescriptor(socket.get());
        client.reset();
        socket.reset();
    }

    void answered(const ola::client::Result& result)
    {
        --unanswered;
        lastAnswer = std::chrono::steady_clock::now();
        refusal = result.Success() ? std::string() : "olad: " + result.Error();
    }

    void closedByServer() { closed = true; }
};

OlaTransport::~OlaTransport() = default;

std::string OlaTransport::connect()
{
    const auto now = std::chrono::steady_clock::now();
    const std::string unreachable = "olad is not reachable on port " + std::to_string(rpcPort_);
    if (now < nextAttempt_)
        return unreachable;
    nextAttempt_ = now + kReconnectInterval;

    auto connection = std::make_unique<Connection>();
    connection->socket.reset(ola::network::TCPSocket::Connect(
        ola::network::IPV4SocketAddress(ola::network::IPV4Address::Loopback(), rpcPort_)));
    if (!connection->socket)
        return unreachable;
    const int descriptor = connection->socket->WriteDescriptor();
    ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &kSendTimeout, sizeof kSendTimeout);
    connection->socket->SetNoDelay();
    connection->selectServer.AddReadDescriptor(connection->socket.get());
    connection->client = std::make_unique<ola::client::OlaClient>(connection->socket.get());
    if (!connection->client->Setup())
        return unreachable;
    connection->client->SetCloseHandler(ola::NewSingleCallback(connection.get(), &Connection::closedByServer));
    connection_ = std::move(connection);
    return {};
}

std::string OlaTransport::sendFrame(const DmxFrame& frame)
{
    // A write to a connection olad has just closed must fail, not end the program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    if (!connection_) {
        if (auto problem = connect(); !problem.empty())
            return problem;
    }
    // Answers to earlier frames, and a closed connection, arrive here.
    connection_->selectServer.RunOnce(ola::TimeInterval(0, 0));
    if (connection_->closed) {
        connection_.reset();
        return "olad closed the connection";
    }
    const auto now = std::chrono::steady_clock::now();
    if (connection_->unanswered > 0 && now - connection_->lastAnswer > kAnswerTimeout)
        return "olad does not answer";
    if (connection_->unanswered++ == 0)
        connection_->lastAnswer = now;
    const ola::DmxBuffer buffer(frame.data(), static_cast<unsigned>(frame.size()));
    ola::client::SendDMXArgs arguments(ola::NewSingleCallback(connection_.get(), &Connection::answered));
    connection_->client->SendDMX(static_cast<unsigned>(universe_), buffer, arguments);
    // A short wait for olad's answer, so what is reported belongs to this frame.
    const auto deadline = now + kAnswerWait;
    while (connection_->unanswered > 0 && !connection_->closed && std::chrono::steady_clock::now() < deadline)
        connection_->selectServer.RunOnce(ola::TimeInterval(0, 2'000));
    if (connection_->closed) {
        connection_.reset();
        return "olad closed the connection";
    }
    return connection_->refusal;
}

} // namespace
} // namespace corvela

extern "C" __attribute__((visibility("default"))) corvela::NetworkTransport* corvelaMakeOlaTransport(
    int universe, std::uint16_t rpcPort)
{
    return new corvela::OlaTransport(universe, rpcPort);
}

static_assert(std::is_same_v<decltype(&corvelaMakeOlaTransport), corvela::MakeOlaTransport>);
