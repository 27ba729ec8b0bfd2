// Builds the beat tracker's evaluation set from Debian's hydrogen-drumkits: drum tracks of known
// beats, each written at 44.1 kHz 16 bit and at 11025 Hz 8 bit, with a list of its true beats
// ("time bpm" a line).
//
//   make_beat_set OUTPUT_FOLDER
//
// OUTPUT_FOLDER gets 44k/NAME.wav, 11k/NAME.wav and NAME.beats for every track.

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
// Every kit sound is resampled to this rate, and all mix positions and beat times are counted in
// it.
constexpr int kRate = 44100;
const fs::path kKits = "/usr/share/hydrogen/data/drumkits";

// Reads a sound file, downmixes it to mono and resamples it to kRate; a file that cannot be opened
// ends the whole program with status 1.
std::vector<float> load(const fs::path& file)
{
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (sound == nullptr) {
        std::fprintf(stderr, "make_beat_set: cannot read %s\n", file.c_str());
        std::exit(1);
    }
    std::vector<float> frames(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(sound, frames.data(), info.frames);
    sf_close(sound);
    std::vector<float> mono;
    for (std::size_t n = 0; n < frames.size(); n += static_cast<std::size_t>(info.channels)) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c)
            sum += frames[n + static_cast<std::size_t>(c)];
        mono.push_back(sum / static_cast<float>(info.channels));
    }
    if (info.samplerate != kRate) {
        // Linear resampling is enough for drum hits.
        std::vector<float> resampled;
        const double step = static_cast<double>(info.samplerate) / kRate;
        // Steps through the source by the ratio of rates and stops while at+1 is still inside, so
        // mono[below + 1] stays in range; a 48000 Hz sound gives about 44100/48000 of its length.
        for (double at = 0; at + 1 < static_cast<double>(mono.size()); at += step) {
            const auto below = static_cast<std::size_t>(at);
            const double fraction = at - static_cast<double>(below);
            resampled.push_back(static_cast<float>(mono[below] * (1 - fraction) + mono[below + 1] * fraction));
        }
        mono = resampled;
    }
    return mono;
}

// Four mono sounds at kRate, one for each row of a Pattern.
struct Kit {
    std::vector<float> kick, snare, hat, open;
};

Kit electric()
{
    const fs::path k = kKits / "ElectricEmpireKit";
    return {load(k / "EE_Kick_Power.flac"), load(k / "EE_Snare_1.flac"), load(k / "EE_Hat_Cl_Bs.flac"),
        load(k / "EE_Hat_Op_Dirty.flac")};
}

Kit acoustic()
{
    const fs::path k = kKits / "The Black Pearl 1.0";
    return {load(k / "PearlKick-Hard.wav"), load(k / "PearlSnare-Hard.wav"), load(k / "SabianHatClosed-Med.wav"),
        load(k / "SabianHatChoke-Med.wav")};
}

Kit house()
{
    const fs::path k = kKits / "HardElectro1";
    return {load(k / "PowR_BD_1.flac"), load(k / "Clap_1.flac"), load(k / "CHH_1.flac"), load(k / "Hard_Hse_OHH_1.flac")};
}

// One bar in sixteenths: 'x' a hit, '.' none.
struct Pattern {
    std::string kick, snare, hat, open;
};

const Pattern kFourOnTheFloor{"x...x...x...x...", "....x.......x...", "x.x.x.x.x.x.x.x.", "..x...x...x...x."};
const Pattern kRock{"x.....x.x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "................"};
const Pattern kHalfTime{"x.........x.....", "........x.......", "x...x...x...x...", "................"};
const Pattern kBallad{"x.......x.......", "....x.......x...", "x.x.x.x.x.x.x.x.", "................"};
const Pattern kPunk{"x.......x.......", "....x.......x...", "x...x...x...x...", "................"};
const Pattern kNoKick{"................", "....x.......x...", "x.x.x.x.x.x.x.x.", "..............x."};
// Produces no hits, yet make still writes a true beat on every quarter of such a section.
const Pattern kSilent{"................", "................", "................", "................"};

struct Section {
    double bpm;
    int bars;
    Pattern pattern;
};

struct Track {
    std::string name;
    // Points into a Kit that main keeps alive for as long as the tracks are made.
    Kit* kit;
    std::vector<Section> sections;
    double swing = 0;     // 0 straight; 1/3 moves every second eighth to the triplet
    double gainDb = 0;    // the whole track
    double noiseDb = -200; // white noise added, dBFS RMS
    // Half time: the snare on 3 makes the felt beat the half note, so that is the true beat.
    int quartersPerBeat = 1;
};

// Adds the hit, scaled by gain, starting at `at` seconds; a negative time starts at sample 0, and
// the part past the end of the mix is dropped.
void add(std::vector<float>& mix, const std::vector<float>& hit, double at, double gain)
{
    const auto start = static_cast<std::size_t>(std::max(0.0, at * kRate));
    for (std::size_t n = 0; n < hit.size() && start + n < mix.size(); ++n)
        mix[start + n] += static_cast<float>(hit[n] * gain);
}

// Lowpass (windowed sinc) and every fourth sample: 44100 to 11025 Hz.
std::vector<float> quarterRate(const std::vector<float>& in)
{
    constexpr int kTaps = 63;
    // 4800 Hz, as a fraction of 44100 (about 0.109), lies below 5512.5 Hz, the highest frequency
    // 11025 Hz can hold.
    const double cutoff = 4800.0 / kRate;
    std::vector<double> taps(kTaps);
    double sum = 0;
    for (int n = 0; n < kTaps; ++n) {
        const double m = n - (kTaps - 1) / 2.0;
        // At the centre tap m is zero, so the sinc takes its limit, 2 × cutoff.
        const double sinc = m == 0 ? 2 * cutoff : std::sin(2 * std::numbers::pi * cutoff * m) / (std::numbers::pi * m);
        // Hamming window over the 63 taps.
        const double window = 0.54 - 0.46 * std::cos(2 * std::numbers::pi * n / (kTaps - 1));
        taps[static_cast<std::size_t>(n)] = sinc * window;
        // The tap sum is kept so that each output divides by it, giving the filter unit gain at 0
        // Hz.
        sum += sinc * window;
    }
    std::vector<float> out;
    // Keeps every fourth input sample, so 44100 input samples give 11025.
    for (std::size_t at = 0; at < in.size(); at += 4) {
        double value = 0;
        for (int n = 0; n < kTaps; ++n) {
            const long index = static_cast<long>(at) + n - (kTaps - 1) / 2;
            // Taps reaching outside the input count as zero, while the division still uses the
            // full sum.
            if (index >= 0 && index < static_cast<long>(in.size()))
                value += in[static_cast<std::size_t>(index)] * taps[static_cast<std::size_t>(n)] / sum;
        }
        out.push_back(static_cast<float>(value));
    }
    return out;
}

// Writes a mono WAV at the given rate and sample format; failure to open ends the program with
// status 1.
void write(const fs::path& file, const std::vector<float>& samples, int rate, int format)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (sound == nullptr) {
        std::fprintf(stderr, "make_beat_set: cannot write %s\n", file.c_str());
        std::exit(1);
    }
    sf_writef_float(sound, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(sound);
}

// Mixes one track from its sections, writes its true beats while walking the steps, then writes
// the 44.1 kHz and the 11025 Hz file.
void make(const fs::path& folder, const Track& track, std::mt19937& random)
{
    // 0.1 s of silence before the first beat.
    constexpr double kLead = 0.1;
    double length = kLead;
    for (const Section& section : track.sections)
        length += section.bars * 4 * 60 / section.bpm;
    // One extra second leaves room for the tails of the last hits.
    std::vector<float> mix(static_cast<std::size_t>((length + 1.0) * kRate), 0.0F);
    std::ofstream beats(folder / (track.name + ".beats"));
    // Timing jitter with a 4 ms standard deviation; each hit's velocity lies between 0.75 and 1.
    std::normal_distribution<double> humanMs(0, 4);
    std::uniform_real_distribution<double> velocity(0.75, 1.0);
    double at = kLead;
    for (const Section& section : track.sections) {
        const double beat = 60 / section.bpm;
        for (int bar = 0; bar < section.bars; ++bar) {
            for (int step = 0; step < 16; ++step) {
                double offset = step * beat / 4;
                if (step % 4 == 2) // the second eighth of a beat swings late
                    offset += track.swing * beat / 2;
                const double when = at + offset;
                // A true beat is written on every quarter, or on every half note when
                // quartersPerBeat is 2, with the tempo divided to match: 150 bpm is written as 75;
                // it uses the unjittered time.
                if (step % (4 * track.quartersPerBeat) == 0)
                    beats << when << ' ' << section.bpm / track.quartersPerBeat << '\n';
                const auto s = static_cast<std::size_t>(step);
                // One jitter is drawn for every step, hit or not, and shared by all sounds on that
                // step.
                const double human = humanMs(random) / 1000;
                if (section.pattern.kick[s] == 'x')
                    add(mix, track.kit->kick, when + human, velocity(random));
                if (section.pattern.snare[s] == 'x')
                    add(mix, track.kit->snare, when + human, 0.8 * velocity(random));
                if (section.pattern.hat[s] == 'x')
                    add(mix, track.kit->hat, when + human, 0.35 * velocity(random));
                if (section.pattern.open[s] == 'x')
                    add(mix, track.kit->open, when + human, 0.3 * velocity(random));
            }
            // Advances by one bar of four beats; swing and jitter never move this position.
            at += 4 * beat;
        }
    }
    // Loudest at -1 dBFS before the track's own gain; noise after.
    float peak = 0;
    for (const float value : mix)
        peak = std::max(peak, std::abs(value));
    // Scales the peak to -1 dBFS plus the track's gain: gainDb -30 puts the loudest sample at -31
    // dBFS.
    const double gain = std::pow(10, (-1 + track.gainDb) / 20) / peak;
    // Turns the dBFS level into a linear deviation: -22 gives about 0.079, and the default -200
    // gives 1e-10.
    std::normal_distribution<double> noise(0, std::pow(10, track.noiseDb / 20));
    for (float& value : mix)
        value = static_cast<float>(std::clamp(value * gain + noise(random), -1.0, 1.0));
    write(folder / "44k" / (track.name + ".wav"), mix, kRate, SF_FORMAT_PCM_16);
    // The low-rate copy is filtered and decimated, then stored as unsigned 8 bit.
    write(folder / "11k" / (track.name + ".wav"), quarterRate(mix), kRate / 4, SF_FORMAT_PCM_U8);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_beat_set OUTPUT_FOLDER\n");
        return 1;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder / "44k");
    fs::create_directories(folder / "11k");
    // Each kit is loaded once and shared by pointer among the tracks that use it.
    Kit ee = electric();
    Kit pearl = acoustic();
    Kit hard = house();
    // The fields are positional: name, kit, sections, swing, gainDb, noiseDb, quartersPerBeat.
    const std::vector<Track> tracks{
        {"four_on_the_floor_128", &hard, {{128, 20, kFourOnTheFloor}}},
        {"four_on_the_floor_140", &ee, {{140, 24, kFourOnTheFloor}}},
        {"rock_100", &pearl, {{100, 16, kRock}}},
        {"rock_124_ee", &ee, {{124, 18, kRock}}},
        {"half_time_150_felt_75", &pearl, {{150, 22, kHalfTime}}, 0, 0, -200, 2},
        {"swing_110", &pearl, {{110, 16, kRock}}, 1.0 / 3},
        {"break_without_kick_124", &ee, {{124, 8, kRock}, {124, 4, kNoKick}, {124, 8, kRock}}},
        {"break_silent_120", &hard, {{120, 8, kFourOnTheFloor}, {120, 2, kSilent}, {120, 8, kFourOnTheFloor}}},
        {"tempo_change_116_128", &ee, {{116, 10, kRock}, {128, 12, kRock}}},
        {"noise_120", &hard, {{120, 18, kFourOnTheFloor}}, 0, 0, -22},
        {"minus_30_db_96", &pearl, {{96, 14, kRock}}, 0, -30},
        {"ballad_70", &pearl, {{70, 10, kBallad}}},
        {"punk_180", &ee, {{180, 28, kPunk}}},
        {"rock_86", &ee, {{86, 12, kRock}}},
    };
    // The fixed seed makes the set reproducible; the one generator runs through the tracks in
    // order, so changing or reordering a track changes every later track's jitter and noise.
    std::mt19937 random(25);
    for (const Track& track : tracks) {
        make(folder, track, random);
        // A name is printed only once both of its files and its beat list are written.
        std::printf("%s\n", track.name.c_str());
    }
    return 0;
}
