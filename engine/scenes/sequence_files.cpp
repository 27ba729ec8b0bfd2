/*
 * Reads and writes sequence tables as one text line per cell, and reads the older programme
 * format. A LineCursor checks every line before any content is returned. writeSequenceFile emits
 * exactly the layout readSequenceFile consumes, passing each cell through oneLine so that no cell
 * spans two lines. findNamedFile resolves the scene file such a file names against a list of
 * folders.
 */
#include "scenes/sequence_files.h"

#include "files/line_text.h"
#include "files/text_file.h"
#include "scenes/scene_store.h"

#include <algorithm>
#include <limits>
#include <system_error>

namespace corvela {

namespace {

constexpr long long kLongestTime = std::numeric_limits<int>::max();

// A fade or dwell cell: empty or a time in ms.
std::string timeCell(LineCursor& cursor)
{
    std::string cell = cursor.text();
    // A blank or empty cell passes unchecked.
    if (cell.find_first_not_of(' ') == std::string::npos)
        return cell;
    const auto time = parseInteger(cell);
    // Example: "-5" fails as NotATime; "1500" passes and is returned as its original text, not as
    // a normalised number.
    if (!time || *time < 0 || *time > kLongestTime)
        cursor.fail(FileFault::NotATime, {cell});
    return cell;
}

// The scene file line as the writer keeps it: a line break inside it is a blank.
bool namesNoFile(const std::string& line)
{
    return oneLine(line).find_first_not_of(' ') == std::string::npos;
}

bool isRegularFile(const std::filesystem::path& path)
{
    std::error_code error;
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

} // namespace

SequenceFileContent readSequenceFile(const std::filesystem::path& file)
{
    LineCursor cursor(file);
    SequenceFileContent content;
    content.sceneFile = cursor.text();
    if (namesNoFile(content.sceneFile))
        cursor.fail(FileFault::NoSceneFileNamed);
    // The step count may be 0. It sizes the rows, and each row then takes four lines.
    const long long count = cursor.integer(0, kMaxSequenceSteps);
    content.rows.resize(static_cast<std::size_t>(count));
    for (auto& row : content.rows) {
        row.scene = cursor.text();
        // Macro and blank scene cells skip the check; any other cell must be record number 1-500
        // of the scene file.
        if (!row.isMacro() && row.scene.find_first_not_of(' ') != std::string::npos) {
            const auto scene = parseInteger(row.scene);
            if (!scene || *scene < 1 || *scene > kUserScenes)
                cursor.fail(FileFault::NotASceneNumber, {row.scene, std::to_string(kUserScenes)});
        }
        row.name = cursor.text();
        row.fadeTime = timeCell(cursor);
        row.dwellTime = timeCell(cursor);
    }
    // Lines after the last row are also a fault.
    cursor.requireEnd();
    return content;
}

void writeSequenceFile(const std::filesystem::path& file, const SequenceFileContent& content)
{
    std::vector<std::string> lines;
    lines.reserve(2 + 4 * content.rows.size());
    lines.push_back(oneLine(content.sceneFile));
    lines.push_back(std::to_string(content.rows.size()));
    for (const auto& row : content.rows) {
        lines.push_back(oneLine(row.scene));
        lines.push_back(oneLine(row.name));
        lines.push_back(oneLine(row.fadeTime));
        lines.push_back(oneLine(row.dwellTime));
    }
    writeTextLines(file, lines);
}

OlderSequenceFileContent readOlderSequenceFile(const std::filesystem::path& file)
{
    LineCursor cursor(file);
    OlderSequenceFileContent content;
    content.sceneFile = cursor.text();
    if (namesNoFile(content.sceneFile))
        cursor.fail(FileFault::NoSceneFileNamed);
    const ProgrammeList programme = parseProgrammeList(cursor.text());
    if (programme.badPart)
        cursor.fail(FileFault::NotASceneNumber, {*programme.badPart, "60"});
    for (const int scene : programme.scenes) {
        if (scene > 60) // the older scene file holds 60 scenes
            cursor.fail(FileFault::SceneNotInSceneFile, {std::to_string(scene), "60"});
    }
    content.programme = programme.scenes;
    content.dwellTime = static_cast<int>(cursor.integer(0, kLongestTime));
    cursor.requireEnd();
    return content;
}

ProgrammeList parseProgrammeList(const std::string& text)
{
    ProgrammeList list;
    std::size_t from = 0;
    while (from <= text.size()) {
        // A missing comma makes find return npos; clamping it to the size takes the rest of the
        // text as the last part.
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string part = text.substr(from, comma - from);
        // A blank part ends the list without a fault: "3,4," gives 3 and 4, while "3,,4" gives
        // only 3.
        if (part.find_first_not_of(' ') == std::string::npos)
            break;
        const auto scene = parseInteger(part);
        if (!scene || !isCommandSceneNumber(*scene)) {
            // Example: "3,x,4" gives scenes {3} and badPart "x"; "0" lies outside 1-2500 and also
            // ends the list.
            list.badPart = part;
            break;
        }
        list.scenes.push_back(static_cast<int>(*scene));
        from = comma + 1;
    }
    return list;
}

std::optional<int> programmeDwellAnswer(const std::string& answer)
{
    const auto typed = parseInteger(answer);
    if (!typed)
        return std::nullopt;
    // Example: "0" and "-5" become 1; anything above the largest int is cut down to it.
    if (*typed < 1)
        return 1;
    return static_cast<int>(std::min(*typed, kLongestTime));
}

std::optional<std::filesystem::path> findNamedFile(const std::string& written,
    const std::vector<std::filesystem::path>& folders)
{
    // Only an absolute path without backslashes is tried as written; a relative or backslashed
    // path goes straight to the folder search.
    if (written.find('\\') == std::string::npos && std::filesystem::path(written).is_absolute() && isRegularFile(written))
        return std::filesystem::path(written);
    const std::size_t slash = written.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? written : written.substr(slash + 1);
    // A path ending in a separator, or naming . or .., leaves no file name to search for.
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    for (const auto& folder : folders) {
        // Folders are tried in order, empty ones skipped, and the first folder holding the name
        // wins.
        if (folder.empty())
            continue;
        const std::filesystem::path candidate = folder / name;
        if (isRegularFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace corvela
