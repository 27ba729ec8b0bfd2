/*
 * Turns recorded sample blocks into light. Band analysis writes channel levels straight onto the
 * desk. Beats step the chosen sequence tables and toggle macro slots; a beat comes either from the
 * threshold detector inside processBlock or from outside through playBeat. start() must come
 * first, because processBlock and playBeat do nothing while stopped; it clears the history,
 * detector and tracker. fireBeats replays a whole recording through a private SoundControl to list
 * the beats it would fire.
 */
#include "sound/sound_control.h"

#include "files/line_text.h"
#include "files/text_file.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvela {

namespace {


} // namespace

BandChannels readBandChannels(const std::string& list)
{
    BandChannels read;
    // The appended comma lets the loop find the last number too; an empty list becomes "," and
    // returns at once.
    std::string rest = list + ",";
    if (rest.size() <= 1)
        return read;
    std::size_t comma = 0;
    // Each pass takes the text before the next comma and erases it along with that comma:
    // "4,9,0,12" yields 4 and 9, then 0 ends the list.
    while ((comma = rest.find(',')) != std::string::npos) {
        const auto number = parseInteger(rest.substr(0, comma));
        rest.erase(0, comma + 1);
        if (!number) {
            read.faulty = true;
            break;
        }
        // A number below 1 ends the list without marking it faulty.
        if (*number < 1)
            break;
        // Numbers that isChannel rejects are dropped, but reading goes on.
        if (isChannel(*number))
            read.channels.push_back(static_cast<int>(*number));
    }
    return read;
}

std::string bandCaptionOf(const std::string& typed)
{
    // Only exactly five ASCII digits qualify; "1250" or "12.50" stay as typed.
    const bool fiveDigits =
        typed.size() == 5 && std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!fiveDigits)
        return typed;
    // Two digits, a comma, one digit and "k": "12500" gives "12,5k". The last two digits are
    // dropped, so "12599" gives the same caption.
    return typed.substr(0, 2) + "," + typed.substr(2, 1) + "k";
}

std::optional<float> frequencyOfCaption(const std::string& caption)
{
    const auto kilo = caption.find('k');
    if (kilo == std::string::npos)
        return parseSingleReal(caption);
    // Only the text before the first 'k' is parsed; anything after it is ignored. "12,5k" gives
    // 12.5, and 12.5 × 1000 is 12500 Hz.
    const auto number = parseSingleReal(caption.substr(0, kilo));
    // The product is formed in double so that a value beyond float's range can be turned down
    // before it is narrowed.
    const double hertz = number ? static_cast<double>(*number) * 1000 : 0;
    if (!number || std::abs(hertz) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(hertz);
}

void SoundControl::start(int sampleRate, const std::array<SequenceTable*, kSequenceTables>& tables)
{
    running_ = true;
    sampleRate_ = sampleRate;
    history_.clear();
    detector_.reset();
    // The tracker is replaced, so no tempo carries over from the previous capture; it takes the
    // new sample rate.
    tracker_.emplace(sampleRate, settings_.tracker);
    // Tables without startWithFirstStep keep the row pointer they had at the end of the previous
    // capture.
    for (int table = 0; table < kSequenceTables; ++table) {
        const SequenceTable* sequence = tables[static_cast<std::size_t>(table)];
        if (sequence != nullptr && sequence->startWithFirstStep)
            pointers_[static_cast<std::size_t>(table)] = 1;
    }
    // This runs after running_ is set, so the chosen tables get their follow flag switched on.
    followBeats(tables);
}

void SoundControl::stop()
{
    // The tables' follow flags are not touched here; they change only at the next followBeats
    // call.
    running_ = false;
}

void SoundControl::followBeats(const std::array<SequenceTable*, kSequenceTables>& tables) const
{
    for (int table = 0; table < kSequenceTables; ++table) {
        if (SequenceTable* sequence = tables[static_cast<std::size_t>(table)]) {
            // Only true while running, in fade mode (withoutFade false), and for a table chosen in
            // the settings.
            sequence->setStepsFollowBeats(
                running_ && !withoutFade && settings_.tablesFollowingBeat[static_cast<std::size_t>(table)]);
        }
    }
}

SoundBlockReport SoundControl::processBlock(std::span<const std::uint8_t> block, Clock::Duration now, Desk& desk,
    const std::array<SequenceTable*, kSequenceTables>& tables, MacroRunner& macros)
{
    SoundBlockReport report;
    if (!running_)
        return report;
    // The block enters the history before band analysis, so the bars include it.
    history_.push(block);
    for (const std::uint8_t sample : block)
        report.peak = std::max(report.peak, static_cast<int>(sample));
    if (soundToLight)
        analyseBands(report, desk);
    // With the offset of 127 shown in the report, a peak of 200 gives a level of 73.
    report.level = report.peak - kSampleLevelOffset;
    if (settings_.mode == BeatMode::Tracking) {
        // Creates the tracker if none exists yet.
        if (!tracker_)
            tracker_.emplace(sampleRate_, settings_.tracker);
        tracker_->push(block);
        report.tracking = true;
        report.holdsBeat = tracker_->holdsBeat();
        report.silent = tracker_->silent();
        report.bpm = tracker_->bpm();
        report.trackedBeat = tracker_->beat();
        // In tracking mode the detector is skipped and no table is stepped here; beats arrive
        // later through playBeat.
        return report;
    }
    report.beat = detector_.judge(report.level, now, settings_.threshold, settings_.autoThreshold,
        settings_.minimumBeatInterval);
    if (report.beat.taken)
        beat(report, tables, macros);
    return report;
}

SoundBlockReport SoundControl::playBeat(const std::array<SequenceTable*, kSequenceTables>& tables, MacroRunner& macros)
{
    SoundBlockReport report;
    // While stopped, the report stays empty and beatCompleted stays false.
    if (running_)
        beat(report, tables, macros);
    return report;
}

void SoundControl::analyseBands(SoundBlockReport& report, Desk& desk) const
{
    report.bandsAnalysed = true;
    for (int band = 0; band < kSoundBands; ++band) {
        const SoundBand& setting = settings_.bands[static_cast<std::size_t>(band)];
        const int bar =
            bandBar(bandPeak(history_.samples(), setting.centreFrequency, sampleRate_), setting.amplitudeFactor);
        report.bars[static_cast<std::size_t>(band)] = bar;
        // The channel list is parsed again on every block, so an edited list takes effect at once.
        const BandChannels list = readBandChannels(setting.channelList);
        for (const int channel : list.channels)
            desk.level[channel] = bandLevel(bar);
        if (list.faulty)
            report.faultyBands.push_back(band + 1);
    }
}

void SoundControl::beat(SoundBlockReport& report, const std::array<SequenceTable*, kSequenceTables>& tables,
    MacroRunner& macros)
{
    for (int index = 0; index < kSequenceTables; ++index) {
        SequenceTable* table = tables[static_cast<std::size_t>(index)];
        if (table == nullptr || !settings_.tablesFollowingBeat[static_cast<std::size_t>(index)])
            continue;
        int& pointer = pointers_[static_cast<std::size_t>(index)];
        const int rows = static_cast<int>(table->rows.size());
        // This wraps a pointer that is 0 or past the last row back to row 1.
        if (pointer < 1 || pointer > rows)
            pointer = 1;
        BeatTableStep step{index, {}};
        step.report.row = pointer;
        if (rows == 0) {
            // An empty table adds no step to the report.
            step.report.row = 0;
            continue; // only the empty row: nothing to play
        }
        const SequenceRow& row = table->rows[static_cast<std::size_t>(pointer - 1)];
        // A macro row pushes its step and returns. The remaining tables and the macro switches are
        // left for the next beat, and beatCompleted stays false.
        if (row.isMacro()) {
            // A macro row ends the beat: later tables and the macro switches wait for the next.
            step.report = table->macroRowStep(pointer);
            ++pointer;
            report.steps.push_back(step);
            return;
        }
        // Unlike ManualBeat, a blank scene does not stop anything: the pointer advances and later
        // tables still step.
        if (isBlank(row.scene)) {
            // A row without a scene is passed over, as a table's own step does.
            step.report.outcome = StepOutcome::Skipped;
            ++pointer;
            report.steps.push_back(step);
            continue;
        }
        // A bad scene cell is reported, but the pointer still advances past it.
        if (!table->sceneOfRow(pointer)) {
            step.report = table->badSceneCell(pointer);
        } else if (withoutFade) {
            // Table A keeps its own run going beside the beats; B-D stop and follow the beats.
            step.report = table->recallRow(pointer, index == 0 ? RecallRun::Keep : RecallRun::Stop);
        } else {
            // In fade mode the table runs its own step to the row, so the report carries no recall
            // outcome.
            table->stepToRow(pointer); // a manual step of that table, its own flag
            step.report.outcome = StepOutcome::None;
        }
        ++pointer;
        report.steps.push_back(step);
    }
    // Slots are numbered from 1, while the switch array is indexed from 0.
    for (int slot = 1; slot <= kMacroSlots; ++slot) {
        if (switchesMacro[static_cast<std::size_t>(slot - 1)])
            macros.toggleSlot(slot);
    }
    report.beatCompleted = true;
}

std::vector<FiredBeat> fireBeats(std::span<const std::uint8_t> samples, int sampleRate, const SoundSettings& settings,
    Clock::Duration latency)
{
    // SoundControl holds its settings by reference, so it gets a copy and the caller's settings
    // stay untouched.
    SoundSettings used = settings;
    SoundControl control(used);
    // No band analysis is needed only to time beats.
    control.soundToLight = false;
    Desk desk;
    MacroRunner macros(desk);
    // An array of null tables means no table steps; only the timing of the beats is gathered.
    control.start(sampleRate, {});
    SampleBlocks blocks(sampleRate);
    BeatClock clock;
    std::vector<FiredBeat> fired;
    // The length of one block in microseconds, rounded down: the time until the next block can
    // arrive.
    const Clock::Duration blockLength(kAnalysisSamples * 1'000'000LL / sampleRate);
    blocks.add(samples, [&](std::span<const std::uint8_t> block, Clock::Duration time) {
        const SoundBlockReport report = control.processBlock(block, time, desk, {}, macros);
        const Clock::Duration arrived = time + latency;
        // In threshold mode a taken beat fires when its block arrives, with a bpm of 0.
        if (used.mode == BeatMode::Threshold) {
            if (report.beat.taken)
                fired.push_back({arrived, 0});
            return;
        }
        // The clock follows the tracker only while the tracker holds a beat and has predicted one;
        // otherwise it is stopped.
        if (report.holdsBeat && report.trackedBeat)
            clock.follow(*report.trackedBeat, arrived);
        else
            clock.stop();
        // Until the next block arrives, the clock fires on its own.
        for (const Clock::Duration beat : clock.take(arrived + blockLength))
            fired.push_back({std::max(beat, arrived), clock.bpm()});
    });
    // Beats are listed in the order the blocks produced them, in sound time plus latency.
    return fired;
}

} // namespace corvela
