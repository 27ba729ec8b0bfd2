/*
 * Keeps the scene slots and the text entries of the scene desk's list. Every question about an
 * entry parses the number before its first bracket again through sceneOfEntry, and setScene,
 * moveUp and the counts all rest on that. Scenes sit behind pointers made on first non-const
 * access, while the const reader hands out one shared fresh scene.
 */
#include "scenes/scene_store.h"

#include "files/line_text.h"
#include "files/text_file.h"

#include <algorithm>
#include <stdexcept>

namespace corvela {

namespace {
std::string numberPrefix(int scene)
{
    // One blank before 1-9 lines up the brackets of one- and two-digit numbers.
    return (scene >= 1 && scene <= 9 ? " " : "") + std::to_string(scene);
}
} // namespace

Scene::Scene()
{
    value.fill(255);
}

void Scene::empty()
{
    name.clear();
    value.fill(255);
    membership.fill(kNotMember);
}

std::string SceneList::entryText(int scene, const std::string& name)
{
    return numberPrefix(scene) + ") " + name;
}

int SceneList::sceneOfEntry(const std::string& entry)
{
    const auto bracket = entry.find(')');
    // An entry with no bracket counts as scene 1, but a bracket with no valid number before it
    // gives 0, which isSceneNumber rejects.
    if (bracket == std::string::npos)
        return 1;
    const auto number = parseInteger(entry.substr(0, bracket));
    return number && isSceneNumber(*number) ? static_cast<int>(*number) : 0;
}

std::string SceneList::namePart(const std::string& entry)
{
    const auto bracket = entry.find(')');
    return bracket == std::string::npos ? std::string() : trimmedBlanks(entry.substr(bracket + 1));
}

void SceneList::removeAt(int position)
{
    entries_.erase(entries_.begin() + position);
}

void SceneList::setScene(int scene, const std::string& name)
{
    bool found = false;
    for (auto& entry : entries_) {
        // Every entry naming the scene is rewritten, not only the first, so duplicate entries all
        // take the new name.
        if (sceneOfEntry(entry) == scene) {
            entry = entryText(scene, name);
            found = true;
        }
    }
    if (!found)
        append(scene, name);
}

std::optional<int> SceneList::positionOf(int scene) const
{
    for (int position = 0; position < size(); ++position) {
        if (sceneAt(position) == scene)
            return position;
    }
    return std::nullopt;
}

void SceneList::insertEmpty(int position, int scene)
{
    entries_.insert(entries_.begin() + position, std::to_string(scene) + ") ");
}

void SceneList::moveUp(int first, int last)
{
    for (auto& entry : entries_) {
        const int scene = sceneOfEntry(entry);
        if (scene < first || scene > last)
            continue;
        const auto bracket = entry.find(')');
        // An entry without a bracket reads as scene 1, so its whole text becomes the name: with
        // first 1, "Intro" becomes " 2) Intro". Moving 9 to 10 drops the leading blank.
        const std::string rest = bracket == std::string::npos ? ") " + entry : entry.substr(bracket);
        entry = numberPrefix(scene + 1) + rest;
    }
}

int SceneList::usedUserScenes() const
{
    // Example: three entries naming 2, 7 and 600 give max(3, 7) = 7, because scene 600 lies above
    // the user range.
    int used = size();
    for (const auto& entry : entries_) {
        const int scene = sceneOfEntry(entry);
        if (scene <= kUserScenes)
            used = std::max(used, scene);
    }
    return used;
}

int SceneList::recordCount() const
{
    // The first named entry from the back fixes the count, so empty padding entries after it are
    // not written.
    for (int position = size() - 1; position >= 0; --position) {
        if (!namePart(at(position)).empty())
            return position + 1;
    }
    return 1;
}

int SceneStore::userRecordCount() const
{
    for (int position = list.size() - 1; position >= 0; --position) {
        if (SceneList::namePart(list.at(position)).empty())
            continue;
        const int scene = list.sceneAt(position);
        // Scene 1234 gives 1233 / 500 * 500 + 1 = 1001, the first scene of its range; user scenes
        // get 0.
        const int rangeStart = scene > kUserScenes ? (scene - 1) / kUserScenes * kUserScenes + 1 : 0;
        // Only entries at position 500 or later are left out; a table scene higher up the list
        // still counts.
        if (position >= kUserScenes && tableRangesLoaded.contains(rangeStart))
            continue;
        return position + 1;
    }
    return 1;
}

namespace {
std::size_t sceneIndex(int number)
{
    if (!isSceneNumber(number))
        throw std::out_of_range("scene " + std::to_string(number) + " is not in the store");
    return static_cast<std::size_t>(number - 1);
}
} // namespace

Scene& SceneStore::scene(int number)
{
    auto& scene = scenes_[sceneIndex(number)].made;
    // Any non-const access creates the scene, even one that only reads it, and isMade is true from
    // then on.
    if (!scene)
        scene = std::make_unique<Scene>();
    return *scene;
}

const Scene& SceneStore::scene(int number) const
{
    // One shared fresh scene serves every unmade slot: empty name, zero times, every value 255.
    static const Scene fresh;
    const auto& scene = scenes_[sceneIndex(number)].made;
    return scene ? *scene : fresh;
}

bool SceneStore::isMade(int number) const
{
    return scenes_[sceneIndex(number)].made != nullptr;
}

bool SceneStore::anyMarked() const
{
    return std::any_of(marks.begin() + 1, marks.end(), [](FaderMark mark) { return mark == FaderMark::Marked; });
}

} // namespace corvela
