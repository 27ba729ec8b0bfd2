#include "drum_pattern.h"
#include "sound/sound_control.h"

#include <gtest/gtest.h>

namespace corvela {
namespace {

using testing::decodeDrum;
using testing::kDrumKit;
using testing::kDrumRate;

TEST(DrumBeats, EveryHitOfARealDrumPatternIsOneBeatAtItsTime)
{
    const auto kick = decodeDrum(kDrumKit / "EE_Kick_Power.flac");
    const auto snare = decodeDrum(kDrumKit / "EE_Snare_1.flac");
    ASSERT_FALSE(kick.empty()) << "hydrogen-drumkits is not installed (scripts/install-deps installs it)";
    ASSERT_FALSE(snare.empty());

    for (const int bpm : {90, 120, 140}) {
        const auto pattern = testing::drumPattern(kick, snare, bpm, 16);
        SoundSettings settings;
        settings.threshold = -30;
        settings.minimumBeatInterval = 250;
        SoundControl control(settings);
        control.soundToLight = false;
        Desk desk;
        MacroRunner macros(desk);
        control.start(kDrumRate, {});
        SampleBlocks blocks(kDrumRate);
        std::vector<double> beats;
        // Handed over in uneven pieces, as a sound server does.
        const std::span<const std::uint8_t> all(pattern.samples);
        for (std::size_t offset = 0; offset < all.size(); offset += 3000) {
            blocks.add(all.subspan(offset, std::min<std::size_t>(3000, all.size() - offset)),
                [&](std::span<const std::uint8_t> block, Clock::Duration time) {
                    if (control.processBlock(block, time, desk, {}, macros).beat.taken)
                        beats.push_back(std::chrono::duration<double>(time).count());
                });
        }
        ASSERT_EQ(beats.size(), pattern.hitSeconds.size()) << bpm << " BPM";
        // A beat is seen at the end of the block that holds the hit's first loud samples.
        const double block = static_cast<double>(kAnalysisSamples) / kDrumRate;
        for (std::size_t n = 0; n < beats.size(); ++n) {
            EXPECT_GE(beats[n], pattern.hitSeconds[n]) << bpm << " BPM, hit " << n;
            EXPECT_LE(beats[n], pattern.hitSeconds[n] + 2 * block) << bpm << " BPM, hit " << n;
        }
    }
}

} // namespace
} // namespace corvela
