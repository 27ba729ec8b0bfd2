/*
 * Listens for OSC over UDP through a liblo server thread, hands what it decodes to the desk's
 * thread, and sends levels back to clients. open() makes a State whose server calls handleMessage
 * for every path. handleMessage checks the sender against the OscListening rules, decodes the
 * first argument with oscCommand and queues an OscReceived through receive(). The desk drains the
 * queue with takeMessages() after the wake-up, and send() replies to clients named "host:port" as
 * handleMessage recorded them. Destroying State stops the thread, which is why close() runs before
 * the queue and its mutex go.
 */
#include "surfaces/osc_endpoint.h"

#include <lo/lo.h>
#include <sys/socket.h>

#include <cstdlib>

namespace corvela {

// Holds the server thread and a cache of client addresses keyed by the "host:port" names used in
// replies. Destroying it stops and frees the thread first, then frees the addresses.
struct OscEndpoint::State {
    lo_server_thread server = nullptr;
    std::map<std::string, lo_address> clients;
    ~State()
    {
        if (server) {
            lo_server_thread_stop(server);
            lo_server_thread_free(server);
        }
        for (auto& [name, address] : clients)
            lo_address_free(address);
    }
};

namespace {

// liblo reports a failure to open through serverError on the thread that calls open(), which reads
// the text back from here.
thread_local std::string openProblem;

void serverError(int, const char* message, const char*)
{
    openProblem = message ? message : "";
}

std::string clientHost(lo_message message)
{
    const lo_address source = lo_message_get_source(message);
    const char* host = source ? lo_address_get_hostname(source) : nullptr;
    return host ? host : "";
}

std::string clientName(lo_message message)
{
    const lo_address source = lo_message_get_source(message);
    if (!source)
        return {};
    const char* port = lo_address_get_port(source);
    return clientHost(message) + ":" + (port ? port : "");
}

// Runs on liblo's server thread for any path and any types.
int handleMessage(const char* path, const char* types, lo_arg** argv, int argc, lo_message message, void* endpoint)
{
    auto* self = static_cast<OscEndpoint*>(endpoint);
    const auto& listening = self->listening();
    // A refused client is reported with its host only and without a decoded message.
    if (!oscClientAllowed(clientHost(message), listening.thisComputerOnly, listening.allowedClients)) {
        OscReceived refused;
        refused.client = clientHost(message);
        refused.refused = true;
        self->receive(std::move(refused));
        return 0;
    }
    OscArgument argument;
    OscDecoded decoded;
    bool readable = true;
    if (argc > 0 && types) {
        switch (types[0]) {
        case LO_INT32: argument = {OscArgument::Kind::Integer, argv[0]->i, 0}; break;
        case LO_INT64: argument = {OscArgument::Kind::Integer, static_cast<long long>(argv[0]->h), 0}; break;
        case LO_FLOAT: argument = {OscArgument::Kind::Real, 0, argv[0]->f}; break;
        case LO_DOUBLE: argument = {OscArgument::Kind::Real, 0, argv[0]->d}; break;
        case LO_TRUE: argument = {OscArgument::Kind::Integer, 1, 0}; break;
        case LO_FALSE: argument = {OscArgument::Kind::Integer, 0, 0}; break;
        // Other types, such as strings, are reported as BadValue for the path, with no command.
        default: readable = false; break;
        }
    }
    if (readable) {
        decoded = oscCommand(path ? path : "", argument);
    } else {
        decoded.fault = OscFault::BadValue;
        decoded.address = path ? path : "";
    }
    self->receive({std::move(decoded), clientName(message)});
    // Returning 0 tells liblo the message was handled.
    return 0;
}

} // namespace

OscEndpoint::OscEndpoint() = default;

OscEndpoint::~OscEndpoint()
{
    close();
}

std::string OscEndpoint::open(int port, OscListening listening)
{
    // Reopening closes any server first. listening_ is stored before the thread starts, because
    // handleMessage reads it.
    close();
    listening_ = std::move(listening);
    openProblem.clear();
    const std::string service = std::to_string(port);
    auto state = std::make_unique<State>();
    state->server = lo_server_thread_new_with_proto(service.c_str(), LO_UDP, &serverError);
    if (!state->server)
        return openProblem.empty() ? "cannot listen on UDP port " + service : openProblem;
    if (listening_.thisComputerOnly) {
        // Packets from the network then never reach the socket; where the system refuses this,
        // the handler still refuses them by their address.
        const int socket = lo_server_get_socket_fd(lo_server_thread_get_server(state->server));
        static constexpr char kLoopback[] = "lo";
        // The length leaves out the terminating zero. The result is not checked, because the host
        // check in handleMessage refuses network packets either way.
        if (socket >= 0)
            ::setsockopt(socket, SOL_SOCKET, SO_BINDTODEVICE, kLoopback, sizeof kLoopback - 1);
    }
    // A null path and a null type spec make handleMessage receive every message.
    lo_server_thread_add_method(state->server, nullptr, nullptr, &handleMessage, this);
    if (lo_server_thread_start(state->server) != 0)
        return "cannot start the OSC server";
    state_ = std::move(state);
    port_ = port;
    return {};
}

void OscEndpoint::close()
{
    state_.reset(); // stops the thread before the queue goes
    port_ = 0;
}

bool OscEndpoint::isOpen() const
{
    return state_ != nullptr;
}

void OscEndpoint::receive(OscReceived received)
{
    std::function<void()> wakeUp;
    {
        std::lock_guard lock(mutex_);
        // Only the first message into an empty queue takes the wake-up, and the wake-up runs
        // outside the lock.
        if (waiting_.empty())
            wakeUp = wakeUp_;
        waiting_.push_back(std::move(received));
    }
    if (wakeUp)
        wakeUp();
}

void OscEndpoint::takeMessages(std::vector<OscReceived>& out)
{
    std::lock_guard lock(mutex_);
    for (auto& received : waiting_)
        out.push_back(std::move(received));
    waiting_.clear();
}

void OscEndpoint::setWakeUp(std::function<void()> wakeUp)
{
    std::lock_guard lock(mutex_);
    wakeUp_ = std::move(wakeUp);
}

void OscEndpoint::send(const std::vector<OscReply>& replies)
{
    if (!state_)
        return;
    const lo_server server = lo_server_thread_get_server(state_->server);
    for (const auto& reply : replies) {
        // A client's address is made on its first reply and kept until close(). rfind splits at
        // the last colon, so a host part that contains colons stays whole.
        auto known = state_->clients.find(reply.client);
        if (known == state_->clients.end()) {
            const auto colon = reply.client.rfind(':');
            if (colon == std::string::npos)
                continue;
            const std::string host = reply.client.substr(0, colon);
            const std::string port = reply.client.substr(colon + 1);
            const lo_address address = lo_address_new(host.c_str(), port.c_str());
            if (!address)
                continue;
            known = state_->clients.emplace(reply.client, address).first;
        }
        // liblo's LO_TT_IMMEDIATE is a C compound literal.
        const lo_timetag immediately{0U, 1U};
        // Sent from the server's own socket, so the reply comes from the listening port. Each
        // reply carries one float.
        lo_send_from(known->second, server, immediately, reply.address.c_str(), "f", reply.value);
    }
}

} // namespace corvela
