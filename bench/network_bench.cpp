// The output tick's own cost with sACN, Art-Net and OLA switched on beside the converter: the
// tick computes the levels and hands each output the frame; sending happens on their threads.

#include "output/network_outputs.h"
#include "output/recording_transport.h"

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace corvela;
using namespace std::chrono_literals;

// A UDP port on 127.0.0.1 that takes packets and never reads them.
class Sink {
public:
    Sink()
    {
        descriptor_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~Sink() { ::close(descriptor_); }
    std::uint16_t port() const { return port_; }

private:
    int descriptor_ = -1;
    std::uint16_t port_ = 0;
};

void OutputTickWithNetworkOutputs(benchmark::State& state)
{
    auto record = std::make_shared<RecordingTransport::Record>();
    Desk desk;
    ConverterLink link(std::make_unique<RecordingTransport>(record));
    OutputControl output(desk, link);
    ManualClock clock;
    Sink sacn;
    Sink artNet;
    // No olad listens there: the OLA thread keeps trying, as it does before olad starts.
    NetworkOutputs network(clock, networkTransports({sacn.port(), artNet.port(), 1, 0}));
    auto settings = defaultNetworkSettings();
    settings.sacn.enabled = true;
    settings.sacn.multicast = false;
    settings.sacn.unicastAddress = Ipv4Address{127, 0, 0, 1};
    settings.artNet.enabled = true;
    settings.artNet.address = Ipv4Address{127, 0, 0, 1};
    settings.ola.enabled = true;
    network.apply(settings);
    output.setListener(&network);
    for (int channel = 1; channel <= kChannelCount; ++channel)
        desk.mode[channel] = channel % 2 ? ChannelMode::Mastered : ChannelMode::Plain;
    desk.masterPosition = 100;
    int step = 0;
    for (auto _ : state) {
        // Levels change every tick, as during a fade, so every output sends.
        desk.level[1 + step % kChannelCount] = static_cast<std::uint8_t>(step);
        ++step;
        clock.advance(30ms);
        output.tick();
        if (step % 1024 == 0)
            record->clear(); // the recorded converter packets would pile up

    }
    network.shutdown();
    link.shutdown();
}
BENCHMARK(OutputTickWithNetworkOutputs)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
