// OSC packets as clients send them: decoded and handled by the control surfaces, whose every
// command names a control that exists.

#include "surface_fuzz_support.h"
#include "surfaces/osc_commands.h"

using namespace corvela;
using namespace corvela::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto decoded = decodeOscPacket(data, size);
    if (decoded.command)
        require(validControl(decoded.command->control), "an OSC command names a control that does not exist");
    QuietDesk desk;
    NoBeats beats;
    SurfaceController controller(desk, beats);
    controller.handleOsc(decoded, "127.0.0.1:9000", Clock::Duration{0});
    std::vector<MidiMessage> midi;
    std::vector<OscReply> osc;
    controller.collectFeedback(Clock::Duration{0}, midi, osc);
    return 0;
}
