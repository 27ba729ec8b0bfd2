#pragma once
// The function-key table: F1-F12 on ten levels, 120 keys. Row k of the table says what key k
// calls: a scene (its number and the scene file it came from) or a sequence (the table letter
// and the sequence file). The assignments (app/start_settings.h) say which kind each key is.
// The table's cells are kept in .fkt files; their printout is built here too.

#include "app/start_settings.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvela {

inline constexpr int kKeysPerLevel = 12;
inline constexpr int kFunctionKeyLevels = 10;
inline constexpr int kFunctionKeyTableLines = 4 * kFunctionKeys;

// Key Fn (1..12) on level 0..9.
constexpr int functionKeyNumber(int level, int fn) { return level * kKeysPerLevel + fn; }
// "F3" for keys 3, 15, 27, ...
std::string functionKeyName(int key);
constexpr int functionKeyLevel(int key) { return (key - 1) / kKeysPerLevel; }

// The cells of one row the operator fills: scene number, sequence letter, name, file.
struct FunctionKeyRow {
    std::string scene;    // as dragged or typed, leading blanks included
    std::string sequence; // "", "A", "B", "C" or "D"
    std::string name;
    std::string file;
    bool operator==(const FunctionKeyRow&) const = default;
};

using FunctionKeyRows = std::array<FunctionKeyRow, kFunctionKeys + 1>; // index 1..120

// A scene cell is empty (blanks only) or a scene number.
bool isSceneCell(const std::string& cell);
// A sequence cell is empty or one table letter A-D.
bool isSequenceCell(const std::string& cell);
// The table 0..3 of a sequence cell.
std::optional<int> tableOfSequenceCell(const std::string& cell);

// .fkt: four lines a row (scene, sequence, name, file) for rows 1 on; at most 120 rows, a file
// may end at any row boundary. Throws FileError naming the line of a fault.
std::vector<FunctionKeyRow> readFunctionKeyTableFile(const std::filesystem::path& file);
void writeFunctionKeyTableFile(const std::filesystem::path& file, const FunctionKeyRows& rows);
// The loaded rows replace rows 1..n; each becomes a scene key when its scene cell holds a
// number, else a sequence key. Rows after the file's end keep their cells and assignments.
void applyFunctionKeyTable(const std::vector<FunctionKeyRow>& loaded, FunctionKeyRows& rows, FunctionKeyTable& keys);

// What pressing key k (without Shift) calls.
struct FunctionKeyCall {
    enum class Kind {
        Nothing,        // a scene key whose row names no scene
        BadSceneCell,   // a scene key whose scene cell holds no scene number
        Scene,          // scene `scene` from `file`
        Sequence,       // the sequence `file` into table `table`; the file may be empty
    };
    Kind kind = Kind::Nothing;
    int row = 0;
    int scene = 0;
    std::optional<int> table; // sequence keys: 0..3, nothing when the row names no table
    std::string file;
    std::string cell; // the scene cell of a bad scene key
};
FunctionKeyCall functionKeyCall(const FunctionKeyTable& keys, const FunctionKeyRows& rows, int key);

// Shift+Fn: the typed scene number 1-2500; nothing for anything else.
std::optional<int> sceneKeyAnswer(const std::string& answer);
// Row k after Shift+Fn gave it scene `scene`: the entry is the scene list's entry of that scene.
void assignSceneToRow(FunctionKeyRow& row, int scene, const std::string& entry, const std::string& sceneFile);
// A scene list entry dropped on row k: the number before the first ")", the name after it.
// False, with the row unchanged, for an entry that names no scene.
bool dropSceneEntry(FunctionKeyRow& row, const std::string& entry, const std::string& sceneFile);
// A sequence file dropped on row k: table A unless the row names one.
void dropSequenceFile(FunctionKeyRow& row, const std::string& file);

// The printout: the header line, then one line a row with a file; each run of rows without
// a file prints as one line of "*", one a row. Cells are separated by TABs.
std::vector<std::string> functionKeyPrintout(const std::array<std::string, 6>& headers, const FunctionKeyRows& rows);

} // namespace corvela
