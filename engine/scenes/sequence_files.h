#pragma once
// The sequence file (.squ), the sibling controller's older sequence file (.seq, read only), the
// typed programme list and the lookup of the scene file a sequence file names. Readers read the
// whole file and return it only when every line is sound; otherwise they throw FileError.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvela {

inline constexpr int kMaxSequenceSteps = 10000;

// One step row of a table, the cells as text: scene number (or "M" and a macro key), scene
// name, fade time and dwell time in ms.
struct SequenceRow {
    std::string scene;
    std::string name;
    std::string fadeTime;
    std::string dwellTime;

    bool isMacro() const { return !scene.empty() && scene.front() == 'M'; }
    bool operator==(const SequenceRow&) const = default;
};

// .squ: the scene file's path, the number of steps, then four cells per step. Scene numbers
// count the records of the scene file (record 1 is scene 1).
struct SequenceFileContent {
    std::string sceneFile; // as written in the file
    std::vector<SequenceRow> rows;
    bool operator==(const SequenceFileContent&) const = default;
};

SequenceFileContent readSequenceFile(const std::filesystem::path& file);
void writeSequenceFile(const std::filesystem::path& file, const SequenceFileContent& content);

// .seq: its scene file (.sne layout), the programme list and the default dwell time.
struct OlderSequenceFileContent {
    std::string sceneFile;
    std::vector<int> programme;
    int dwellTime = 0;
};

OlderSequenceFileContent readOlderSequenceFile(const std::filesystem::path& file);

// "3,4,12": the scenes up to the first empty part. A part that is not a scene number 1-2500
// ends the list; badPart then holds it.
struct ProgrammeList {
    std::vector<int> scenes;
    std::optional<std::string> badPart;
};
ProgrammeList parseProgrammeList(const std::string& text);

// The typed default dwell time of a programme: 0 and less become 1; nothing for a non-number.
std::optional<int> programmeDwellAnswer(const std::string& answer);

// The file a data file names: the path as written when it is a regular file, else its file name
// (after the last "\" or "/") in each of the folders in turn. Nothing when none is a regular file.
std::optional<std::filesystem::path> findNamedFile(const std::string& written,
    const std::vector<std::filesystem::path>& folders);

} // namespace corvela
