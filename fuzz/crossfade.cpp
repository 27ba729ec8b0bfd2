// The crossfade with any fade time a scene file can hold and any spacing of the ticks, also
// with a second start and an immediate recall in the middle: every member channel moves from
// where it was towards its stored value without passing it, and the fade ends exactly when the
// measured time has used up the fade time, on the stored values.

#include "fuzz_support.h"
#include "scenes/crossfade.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <limits>

using namespace corvela;
using namespace corvela::fuzz;

namespace {

void fillScene(FuzzedDataProvider& input, SceneStore& store, Desk& desk, int scene)
{
    store.scene(scene).fadeTime = input.ConsumeIntegralInRange(0, std::numeric_limits<int>::max());
    const int members = input.ConsumeIntegralInRange(1, 8);
    for (int member = 0; member < members; ++member) {
        const int channel = input.ConsumeIntegralInRange(1, kChannelCount);
        store.scene(scene).membership[channel] = kMember;
        store.scene(scene).value[channel] = input.ConsumeIntegral<std::uint8_t>();
        desk.level[channel] = input.ConsumeIntegral<std::uint8_t>();
        if (input.ConsumeBool())
            desk.invertChannel(channel);
    }
}

Clock::Duration spacing(FuzzedDataProvider& input)
{
    // Mostly the timer's own range, sometimes a stall of up to days.
    const long long longest = input.ConsumeBool() ? 20'000 : 1'000'000'000'000;
    return std::chrono::microseconds(input.ConsumeIntegralInRange<long long>(0, longest));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    SceneStore& store = fresh<SceneStore>();
    Desk& desk = fresh<Desk>();
    ManualClock clock;
    bool manualStep = input.ConsumeBool();
    Crossfade fade(store, desk, clock, manualStep);
    clock.advance(spacing(input));
    fillScene(input, store, desk, 1);

    int target = 1;
    PerChannel<int> from{};
    for (int channel = 1; channel <= kChannelCount; ++channel)
        from[channel] = desk.positionForLevel(channel);
    Clock::Duration started = clock.now();
    bool plain = true; // one fade from start to end, nothing in between
    bool ended = fade.start(target).ended;
    PerChannel<double> previous{};
    for (int channel = 1; channel <= kChannelCount; ++channel)
        previous[channel] = fade.currentPosition(channel);

    for (int tick = 0; tick < 200 && !ended && input.remaining_bytes() > 0; ++tick) {
        const int event = input.ConsumeIntegralInRange(0, 15);
        if (event == 0 && target == 1) { // a second scene starts while the first fades
            fillScene(input, store, desk, 2);
            target = 2;
            plain = false;
            started = clock.now();
            ended = fade.start(target).ended;
            continue;
        }
        if (event == 1) { // an immediate recall of a scene with this fade time
            const int recalled = input.ConsumeIntegralInRange(0, std::numeric_limits<int>::max());
            if (std::chrono::milliseconds(recalled) < fade.remaining())
                plain = false;
            fade.shortenFor(recalled);
        }
        clock.advance(spacing(input));
        ended = fade.tick().ended;
        const Scene& scene = store.scene(target);
        for (int channel = 1; channel <= kChannelCount; ++channel) {
            if (!scene.isMember(channel))
                continue;
            const double position = fade.currentPosition(channel);
            require(position >= 0 && position <= 255, "a fader position left 0-255");
            if (plain) {
                const int stored = scene.value[channel];
                require(position >= std::min(from[channel], stored) && position <= std::max(from[channel], stored),
                    "a channel passed its stored value or went back beyond its start");
                require((stored - from[channel]) * (position - previous[channel]) >= 0, "a channel turned round");
            }
            previous[channel] = position;
        }
        if (plain)
            require(ended == (clock.now() - started >= std::chrono::milliseconds(scene.fadeTime)),
                "the fade did not end exactly when its time was used up");
    }
    if (ended) {
        require(!fade.running(), "an ended fade still runs");
        const Scene& scene = store.scene(target);
        for (int channel = 1; channel <= kChannelCount; ++channel) {
            if (scene.isMember(channel))
                require(desk.positionForLevel(channel) == scene.value[channel], "a fade ended off its stored value");
        }
    }
    return 0;
}
