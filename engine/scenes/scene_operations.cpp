/*
 * Moves scenes between files, the SceneStore and the Desk. This covers loading .sce or older files
 * by Load, Add or Import, saving, capturing and recalling scenes, channel marks, and parking. A
 * load first plans where the records go and changes nothing if they do not fit. It then fills
 * consecutive slots from firstScene, updates the list in finishLoad, and recomputes marks. A
 * channel is parked wherever a listed scene holds it parked. Parking writes a channel's per-scene
 * memberships to a .fdr file and sets every slot to kParked. Unparking puts them back.
 */
#include "scenes/scene_operations.h"

#include "files/text_file.h"
#include "scenes/scene_files.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace corvela {

namespace {

// The flag follows the reference, so the value label and the next settings save agree with it.
void takeFaderReference(Desk& desk, int channel, int reference)
{
    // Reference 0 turns a normal flag inverted, and 255 turns an inverted flag normal. Any other
    // flag value is left as it is.
    desk.faderReference[channel] = reference;
    if (reference == 0 && desk.flag[channel] == kFlagNormal)
        desk.flag[channel] = kFlagInverted;
    else if (reference == 255 && desk.flag[channel] == kFlagInverted)
        desk.flag[channel] = kFlagNormal;
}

int firstFreeScene(const SceneStore& store, SceneFileCommand command)
{
    // Add starts right after the used user scenes, so 40 used gives slot 41. Load and Import start
    // at slot 1.
    return command == SceneFileCommand::Add ? store.list.usedUserScenes() + 1 : 1;
}

void finishLoad(SceneStore& store, const std::filesystem::path& file, SceneFileCommand command,
    const SceneFileLoad& load)
{
    // Import rewrites the list entries of the loaded slots and leaves the store unsaved without
    // recording the file. Load clears the list and Add appends to it, and both mark the store
    // saved from this file.
    if (command == SceneFileCommand::Import) {
        for (int scene = load.firstScene; scene < load.firstScene + load.count; ++scene)
            store.list.setScene(scene, store.scene(scene).name);
        store.saved = false;
        return;
    }
    if (command == SceneFileCommand::Load)
        store.list.clear();
    for (int scene = load.firstScene; scene < load.firstScene + load.count; ++scene)
        store.list.append(scene, store.scene(scene).name);
    store.saved = true;
    store.lastSceneFile = file;
}

SceneFileLoad planLoad(const SceneStore& store, SceneFileCommand command, int count)
{
    SceneFileLoad load;
    load.firstScene = firstFreeScene(store, command);
    load.count = count;
    // The free room runs from firstScene up to kUserScenes. For example, firstScene 41 leaves
    // kUserScenes - 40 slots. A start beyond kUserScenes gives 0, so any nonzero count fails to
    // fit.
    load.freeScenes = std::max(0, kUserScenes - load.firstScene + 1);
    load.fits = count <= load.freeScenes;
    return load;
}

// A channel is parked exactly when a listed scene holds it parked, so after a load or add the
// parked state follows the file, also in a program that never parked the channel itself.
PerChannel<bool> parkedInListedScenes(const SceneStore& store)
{
    std::vector<int> listed;
    // Only entries naming a scene number take part; gap entries are skipped.
    for (int position = 0; position < store.list.size(); ++position) {
        const int scene = store.list.sceneAt(position);
        if (isSceneNumber(scene))
            listed.push_back(scene);
    }
    PerChannel<bool> parked{};
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        parked[channel] = std::any_of(listed.begin(), listed.end(),
            [&](int scene) { return store.scene(scene).membership[channel] == kParked; });
    }
    return parked;
}

SceneFileLoad applyScenes(SceneStore& store, Desk& desk, const std::filesystem::path& file,
    const SceneFileContent& content, SceneFileCommand command)
{
    SceneFileLoad load = planLoad(store, command, static_cast<int>(content.records.size()));
    // When the records do not fit, the store is untouched and the caller sees fits false with the
    // counts.
    if (!load.fits)
        return load;
    int scene = load.firstScene;
    for (const auto& record : content.records) {
        store.scene(scene++) = record;
        load.longestFadeTime = std::max(load.longestFadeTime, record.fadeTime);
    }
    finishLoad(store, file, command, load);
    // Marks are taken after finishLoad, so the parked check sees the newly listed scenes.
    takeMarksFromLastRecord(store, desk, content);
    return load;
}

// An older file sets no marks; only the parked state follows what is now listed.
void followParkedState(SceneStore& store)
{
    // A channel held parked by any listed scene becomes Parked. A channel marked Parked but no
    // longer held becomes Untouched, and other marks stay.
    const auto parked = parkedInListedScenes(store);
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        auto& mark = store.marks[channel];
        if (parked[channel])
            mark = FaderMark::Parked;
        else if (mark == FaderMark::Parked)
            mark = FaderMark::Untouched;
    }
}

SceneFileLoad applyOlderScenes(SceneStore& store, Desk& desk, const std::filesystem::path& file,
    const OlderSceneFileContent& content, SceneFileCommand command)
{
    using Content = OlderSceneFileContent;
    SceneFileLoad load = planLoad(store, command, Content::kScenes);
    if (!load.fits)
        return load;
    // Add keeps the desk's references and names; Load and Import take the file's values for its 60
    // channels.
    if (command != SceneFileCommand::Add) {
        for (int channel = 1; channel <= Content::kChannels; ++channel) {
            takeFaderReference(desk, channel, content.faderReference[channel]);
            desk.functionName.set(channel, content.functionName[channel]);
        }
    }
    for (int record = 1; record <= Content::kScenes; ++record) {
        Scene& scene = store.scene(load.firstScene + record - 1);
        scene.fadeTime = content.fadeTime[record];
        scene.name = content.sceneName[record];
        for (int channel = 1; channel <= Content::kChannels; ++channel) {
            scene.value[channel] = content.value[record][channel];
            // Each of the 60 channels becomes a member. Channels above 60 keep whatever the slot
            // held.
            scene.membership[channel] = kMember;
        }
        load.longestFadeTime = std::max(load.longestFadeTime, scene.fadeTime);
    }
    finishLoad(store, file, command, load);
    followParkedState(store);
    return load;
}

std::optional<int> timeAnswer(const std::string& answer, int shortest)
{
    // A non-number gives nothing. Otherwise the value is clamped to shortest..INT_MAX, so with
    // shortest 10, "0" and "-5" both give 10.
    const auto typed = parseInteger(answer);
    if (!typed)
        return std::nullopt;
    return static_cast<int>(std::clamp<long long>(*typed, shortest, std::numeric_limits<int>::max()));
}

} // namespace

void takeMarksFromLastRecord(SceneStore& store, Desk& desk, const SceneFileContent& content)
{
    // The marks follow the last record; marked channels take the file's reference and name.
    const auto parked = parkedInListedScenes(store);
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        auto& mark = store.marks[channel];
        if (parked[channel]) {
            mark = FaderMark::Parked;
        } else if (!content.records.empty()) {
            mark = content.records.back().isMember(channel) ? FaderMark::Marked : FaderMark::Untouched;
            if (mark == FaderMark::Marked) {
                takeFaderReference(desk, channel, content.faderReference[channel]);
                desk.functionName.set(channel, content.functionName[channel]);
            }
        } else if (mark == FaderMark::Parked) {
            mark = FaderMark::Untouched;
        }
    }
}

SceneFileLoad loadSceneFile(SceneStore& store, Desk& desk, const std::filesystem::path& file,
    SceneFileFormat format, SceneFileCommand command)
{
    // The whole file is read before any apply step runs, so a read that throws leaves the store
    // and desk as they were.
    if (format == SceneFileFormat::Scenes)
        return applyScenes(store, desk, file, readSceneFile(file), command);
    return applyOlderScenes(store, desk, file, readOlderSceneFile(file), command);
}

SaveCheck checkSave(const SceneStore& store)
{
    // An empty list is reported before the scene count is checked.
    if (store.list.empty())
        return SaveCheck::EmptyList;
    if (store.userRecordCount() > kUserScenes)
        return SaveCheck::TooManyScenes;
    return SaveCheck::Ready;
}

SceneFileContent sceneFileToSave(const SceneStore& store, const Desk& desk)
{
    SceneFileContent content;
    // At most userRecordCount entries are written, in list order. An entry naming no scene number
    // is saved as a default Scene, so positions keep their places.
    const int count = std::min(store.userRecordCount(), store.list.size());
    content.records.reserve(static_cast<std::size_t>(count));
    for (int position = 0; position < count; ++position) {
        const int scene = store.list.sceneAt(position);
        content.records.push_back(isSceneNumber(scene) ? store.scene(scene) : Scene{});
    }
    content.faderReference = desk.faderReference;
    std::copy(desk.functionName.begin(), desk.functionName.end(), content.functionName.begin());
    return content;
}

void saveSceneFile(SceneStore& store, const Desk& desk, const std::filesystem::path& file)
{
    // The file is written before zero dwell times are filled with the default, so the file keeps
    // the zeros. A default of 0 first falls back to kDefaultDwellTime.
    writeSceneFile(file, sceneFileToSave(store, desk));

    if (store.defaultDwellTime == 0)
        store.defaultDwellTime = kDefaultDwellTime;
    for (int scene = 1; scene <= kChannelCount; ++scene) {
        if (store.scene(scene).dwellTime == 0)
            store.scene(scene).dwellTime = store.defaultDwellTime;
    }
    store.saved = true;
    store.lastSceneFile = file;
}

SceneNumberAnswer checkSceneNumber(const std::string& answer, int& number)
{
    // Zero gets its own answer, separate from other out-of-range numbers. number is written only
    // when the answer is Valid.
    const auto typed = parseInteger(answer);
    if (!typed)
        return SceneNumberAnswer::NotANumber;
    if (*typed == 0)
        return SceneNumberAnswer::Zero;
    if (!isCommandSceneNumber(*typed))
        return SceneNumberAnswer::OutOfRange;
    number = static_cast<int>(*typed);
    return SceneNumberAnswer::Valid;
}

int fadeTimePreset(const SceneStore& store, int scene)
{
    // The preset comes from the previous scene; scene 1 uses its own time.
    return store.scene(std::max(1, scene - 1)).fadeTime;
}

int dwellTimePreset(const SceneStore& store, int scene)
{
    return store.scene(std::max(1, scene - 1)).dwellTime;
}

std::optional<int> fadeTimeAnswer(const std::string& answer)
{
    return timeAnswer(answer, 1);
}

std::optional<int> dwellTimeAnswer(const std::string& answer)
{
    return timeAnswer(answer, 10);
}

std::string sceneNameAnswer(int scene, const std::string& answer)
{
    // An empty answer names the scene one below its number, so scene 5 becomes "Scene 4".
    return answer.empty() ? "Scene " + std::to_string(scene - 1) : answer;
}

void captureScene(SceneStore& store, const Desk& desk, int scene)
{
    // Marked channels take the desk's current position and become members. Every other channel,
    // including parked ones, is set to kNotMember.
    Scene& target = store.scene(scene);
    store.list.setScene(scene, target.name);
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        if (store.marks[channel] == FaderMark::Marked) {
            target.value[channel] = static_cast<std::uint8_t>(desk.positionForLevel(channel));
            target.membership[channel] = kMember;
        } else {
            target.membership[channel] = kNotMember;
        }
    }
}

void recallScene(const SceneStore& store, Desk& desk, int scene)
{
    const Scene& source = store.scene(scene);
    // Only member channels change level; all others keep what the desk has.
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        if (source.isMember(channel))
            desk.level[channel] = static_cast<std::uint8_t>(desk.levelForPosition(channel, source.value[channel]));
    }
}

void moveChannelSceneData(SceneStore& store, int source, int destination)
{
    bool changed = false;
    // Each made scene gets source's value and membership copied to destination, and source is left
    // a non-member. The store is marked unsaved only if a slot differed or source was a member.
    for (int number = 1; number <= kSceneSlots; ++number) {
        if (!store.isMade(number))
            continue; // both channels of a fresh scene are alike
        Scene& scene = store.scene(number);
        changed = changed || scene.value[destination] != scene.value[source] ||
            scene.membership[destination] != scene.membership[source] || scene.membership[source] != kNotMember;
        scene.value[destination] = scene.value[source];
        scene.membership[destination] = scene.membership[source];
        scene.membership[source] = kNotMember;
    }
    if (changed)
        store.saved = false;
}

void toggleMark(SceneStore& store, int channel)
{
    // Parked channels cannot be toggled. Untouched and Unmarked both toggle to Marked.
    if (store.isParked(channel))
        return;
    auto& mark = store.marks[channel];
    mark = mark == FaderMark::Marked ? FaderMark::Unmarked : FaderMark::Marked;
}

void clearMarks(SceneStore& store)
{
    // Every mark that is not Parked, Untouched included, becomes Unmarked.
    for (auto& mark : store.marks) {
        if (mark != FaderMark::Parked)
            mark = FaderMark::Unmarked;
    }
}

bool markRange(SceneStore& store, long long first, long long last)
{
    // A 0 at either end or a reversed range is rejected. Otherwise the range is clamped to
    // 1..kChannelCount, so (-3, 5) marks 1..5 and (0, 5) gives false. Parked channels inside the
    // range are skipped.
    if (first == 0 || last == 0 || last < first)
        return false;
    const long long from = std::max<long long>(first, 1);
    const long long to = std::min<long long>(last, kChannelCount);
    for (long long channel = from; channel <= to; ++channel) {
        if (!store.isParked(static_cast<int>(channel)))
            store.marks[static_cast<std::size_t>(channel)] = FaderMark::Marked;
    }
    return true;
}

void markEnteredFader(SceneStore& store, int channel)
{
    // Only an Untouched fader becomes Marked when entered; Unmarked stays Unmarked.
    if (store.marks[channel] == FaderMark::Untouched)
        store.marks[channel] = FaderMark::Marked;
}

Parking parkOrRestore(SceneStore& store, int channel, const std::filesystem::path& file)
{
    // Any state other than Missing counts as the file being there.
    const bool fileThere = checkFile(file).state != FileState::Missing;
    if (store.isParked(channel)) {
        // Only the flags the park took come back: memberships loaded or made since stay.
        if (fileThere) {
            // Only slots still kParked take the file's flag. Without the file those slots stay
            // kParked, yet the mark returns to Marked anyway.
            const MembershipFlags flags = readMembershipFile(file);
            for (int scene = 1; scene <= kSceneSlots; ++scene) {
                auto& membership = store.scene(scene).membership[channel];
                if (membership == kParked)
                    membership = flags[scene];
            }
        }
        store.marks[channel] = FaderMark::Marked;
        return fileThere ? Parking::Restored : Parking::RestoredWithoutFile;
    }
    // Only a marked channel can be parked.
    if (store.marks[channel] != FaderMark::Marked)
        return Parking::Nothing;
    MembershipFlags flags{};
    bool alreadyParked = false;
    for (int scene = 1; scene <= kSceneSlots; ++scene) {
        flags[scene] = store.scene(scene).membership[channel];
        alreadyParked = alreadyParked || flags[scene] == kParked;
    }
    // Scenes still parked from an earlier park keep what the file holds for them.
    if (alreadyParked && fileThere) {
        const MembershipFlags kept = readMembershipFile(file);
        for (int scene = 1; scene <= kSceneSlots; ++scene) {
            if (flags[scene] == kParked)
                flags[scene] = kept[scene];
        }
    }
    // The file is written before the slots are overwritten, so it holds the memberships from
    // before the park.
    writeMembershipFile(file, flags);
    for (int scene = 1; scene <= kSceneSlots; ++scene)
        store.scene(scene).membership[channel] = kParked;
    store.marks[channel] = FaderMark::Parked;
    return Parking::Parked;
}

} // namespace corvela

namespace corvela {

void loadOneScene(SceneStore& store, Desk& desk, const std::filesystem::path& file, int scene)
{
    const SceneFileContent content = readSceneFile(file);
    const int records = static_cast<int>(content.records.size());
    if (!isSceneNumber(scene) || scene > records)
        throw FileError(file, 0, FileFault::SceneNotInSceneFile, {std::to_string(scene), std::to_string(records)});
    const Scene& record = content.records[static_cast<std::size_t>(scene - 1)];
    Scene& target = store.scene(scene);
    target.fadeTime = record.fadeTime;
    target.dwellTime = record.dwellTime;
    target.name = record.name;
    target.value = record.value;
    target.membership = record.membership;
    if (!store.list.positionOf(scene)) {
        for (int padding = store.list.size() + 1; padding < scene; ++padding)
            store.list.append(padding, "");
    }
    store.list.setScene(scene, record.name);
    const auto parked = parkedInListedScenes(store);
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        auto& mark = store.marks[channel];
        if (parked[channel]) {
            mark = FaderMark::Parked;
        } else if (record.isMember(channel)) {
            mark = FaderMark::Marked;
            takeFaderReference(desk, channel, content.faderReference[channel]);
        } else {
            mark = FaderMark::Untouched;
        }
    }
}

} // namespace corvela
