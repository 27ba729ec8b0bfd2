#pragma once
// OSC over UDP through liblo: a server thread decodes what clients send into commands that wait
// in a queue for the desk's thread, and replies go back to each client's own address and port
// from the server's port.

#include "surfaces/osc_commands.h"
#include "surfaces/surface_controller.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace corvela {

struct OscReceived {
    OscDecoded decoded;
    std::string client; // "host:port"; empty when a packet could not be read at all
    bool refused = false; // from a client the settings do not take OSC from: nothing decoded
};

// Whom OSC is taken from.
struct OscListening {
    bool thisComputerOnly = false;
    std::vector<std::string> allowedClients; // standard addresses; empty: any
};

class OscEndpoint {
public:
    OscEndpoint();
    ~OscEndpoint();
    OscEndpoint(const OscEndpoint&) = delete;
    OscEndpoint& operator=(const OscEndpoint&) = delete;

    // Listens on the UDP port; an empty answer, or why it cannot. For this computer only the
    // socket is tied to the loopback interface where the system allows it, and whatever comes
    // from another address is refused in any case; so is a client not on the allowed list.
    std::string open(int port, OscListening listening = {});
    const OscListening& listening() const { return listening_; }
    void close();
    bool isOpen() const;
    int port() const { return port_; }

    void takeMessages(std::vector<OscReceived>& out);
    void send(const std::vector<OscReply>& replies);
    // Called on the server's thread when messages start waiting.
    void setWakeUp(std::function<void()> wakeUp);

    // Queues a message as the server thread does; tests and benchmarks use it.
    void receive(OscReceived received);

private:
    struct State;
    std::unique_ptr<State> state_;
    int port_ = 0;
    OscListening listening_; // set before the server thread starts, read on it
    mutable std::mutex mutex_;
    std::vector<OscReceived> waiting_;
    std::function<void()> wakeUp_;
};

} // namespace corvela
