/*
 * Reads, writes and interprets the function-key table: up to kFunctionKeys rows of four text cells
 * (scene, sequence letter, name, file), stored one cell per line and indexed from 1.
 * applyFunctionKeyTable turns loaded rows into key assignments, which functionKeyCall resolves
 * into a scene recall, a sequence table or a bad scene cell. The assign and drop helpers edit a
 * single row in place, and functionKeyPrintout renders the rows for printing.
 */
#include "scenes/function_key_table.h"

#include "files/line_text.h"
#include "files/text_file.h"
#include "scenes/scene_store.h"

#include <utility>

namespace corvela {

namespace {

// Accepts only text that parses as an integer and passes isSceneNumber; anything else, including
// blanks, gives nullopt.
std::optional<int> sceneOfCell(const std::string& cell)
{
    const auto number = parseInteger(cell);
    if (!number || !isSceneNumber(*number))
        return std::nullopt;
    return static_cast<int>(*number);
}

} // namespace

std::string functionKeyName(int key)
{
    // Numbers restart on each level: with k keys per level, key 1 and key k+1 are both named F1.
    return "F" + std::to_string((key - 1) % kKeysPerLevel + 1);
}

bool isSceneCell(const std::string& cell)
{
    // A scene cell may be all blanks, since trimming comes first; a sequence cell below must be
    // truly empty, because it is not trimmed.
    return trimmedBlanks(cell).empty() || sceneOfCell(cell).has_value();
}

bool isSequenceCell(const std::string& cell)
{
    return cell.empty() || tableOfSequenceCell(cell).has_value();
}

std::optional<int> tableOfSequenceCell(const std::string& cell)
{
    // The letters A to D map to tables 0 to 3, so "C" gives 2; lowercase letters and longer text
    // are refused.
    if (cell.size() == 1 && cell[0] >= 'A' && cell[0] <= 'D')
        return cell[0] - 'A';
    return std::nullopt;
}

std::vector<FunctionKeyRow> readFunctionKeyTableFile(const std::filesystem::path& file)
{
    LineCursor in(file);
    std::vector<FunctionKeyRow> rows;
    // Reads groups of four lines until the file ends or kFunctionKeys rows are read, whichever
    // comes first; any lines left over are for requireEnd to judge.
    while (!in.atEnd() && static_cast<int>(rows.size()) < kFunctionKeys) {
        FunctionKeyRow row;
        row.scene = in.text();
        if (!isSceneCell(row.scene))
            in.fail(FileFault::NotASceneNumber, {row.scene, std::to_string(kSceneSlots)});
        row.sequence = in.text();
        if (!isSequenceCell(row.sequence))
            in.fail(FileFault::NotASequenceLetter, {row.sequence});
        row.name = in.text();
        row.file = in.text();
        rows.push_back(std::move(row));
    }
    in.requireEnd();
    return rows;
}

void writeFunctionKeyTableFile(const std::filesystem::path& file, const FunctionKeyRows& rows)
{
    std::vector<std::string> lines;
    lines.reserve(kFunctionKeyTableLines);
    for (int key = 1; key <= kFunctionKeys; ++key) {
        const auto& row = rows[static_cast<std::size_t>(key)];
        lines.insert(lines.end(), {oneLine(row.scene), oneLine(row.sequence), oneLine(row.name), oneLine(row.file)});
    }
    writeTextLines(file, lines);
}

void applyFunctionKeyTable(const std::vector<FunctionKeyRow>& loaded, FunctionKeyRows& rows, FunctionKeyTable& keys)
{
    // Rows beyond kFunctionKeys are ignored, and rows the file lacked keep their previous contents
    // and assignments.
    for (std::size_t index = 0; index < loaded.size() && index < static_cast<std::size_t>(kFunctionKeys); ++index) {
        const int key = static_cast<int>(index) + 1;
        rows[index + 1] = loaded[index];
        // A blank scene cell marks the key as a sequence key by adding 10000: key 7 becomes 10007,
        // and functionKeyCall subtracts 10000 again to find row 7.
        keys[index + 1] = trimmedBlanks(loaded[index].scene).empty() ? key + 10000 : key;
    }
}

FunctionKeyCall functionKeyCall(const FunctionKeyTable& keys, const FunctionKeyRows& rows, int key)
{
    using Kind = FunctionKeyCall::Kind;
    FunctionKeyCall call;
    // Keys outside 1..kFunctionKeys return the default-constructed call.
    if (key < 1 || key > kFunctionKeys)
        return call;
    const int assignment = keys[static_cast<std::size_t>(key)];
    // Only assignments in kFirstSequenceKey..kLastSequenceKey count as sequence keys; the table
    // letter may be absent when the row's sequence cell is empty or invalid.
    if (assignment >= kFirstSequenceKey && assignment <= kLastSequenceKey) {
        call.kind = Kind::Sequence;
        call.row = assignment - 10000;
        const auto& row = rows[static_cast<std::size_t>(call.row)];
        call.table = tableOfSequenceCell(row.sequence);
        call.file = row.file;
        return call;
    }
    // Every other assignment is a scene key, read from the key's own row.
    call.row = key;
    const auto& row = rows[static_cast<std::size_t>(key)];
    if (trimmedBlanks(row.scene).empty())
        return call;
    const auto scene = sceneOfCell(row.scene);
    if (!scene) {
        call.kind = Kind::BadSceneCell;
        call.cell = row.scene;
        return call;
    }
    call.kind = Kind::Scene;
    call.scene = *scene;
    call.file = row.file;
    return call;
}

// Checks with isCommandSceneNumber, not the isSceneNumber that table cells use.
std::optional<int> sceneKeyAnswer(const std::string& answer)
{
    const auto number = parseInteger(answer);
    if (!number || !isCommandSceneNumber(*number))
        return std::nullopt;
    return static_cast<int>(*number);
}

// Clearing the sequence cell makes the row a scene key once it is applied again.
void assignSceneToRow(FunctionKeyRow& row, int scene, const std::string& entry, const std::string& sceneFile)
{
    row.scene = std::to_string(scene);
    row.sequence.clear();
    row.name = oneLine(entry);
    row.file = oneLine(sceneFile);
}

// Expects the entry as scene number, then ')', then the name: "12)Wash" sets scene "12" and name
// "Wash"; text without ')' or with a non-scene prefix leaves the row unchanged and returns false.
bool dropSceneEntry(FunctionKeyRow& row, const std::string& entry, const std::string& sceneFile)
{
    const auto bracket = entry.find(')');
    const std::string scene = entry.substr(0, bracket);
    if (bracket == std::string::npos || !sceneOfCell(scene))
        return false;
    row.scene = scene;
    row.name = bracket == std::string::npos ? std::string() : oneLine(entry.substr(bracket + 1));
    row.sequence.clear();
    row.file = oneLine(sceneFile);
    return true;
}

// Clearing the scene cell makes applyFunctionKeyTable treat the key as a sequence key; an empty
// letter defaults to A, that is table 0.
void dropSequenceFile(FunctionKeyRow& row, const std::string& file)
{
    row.scene.clear();
    if (row.sequence.empty())
        row.sequence = "A";
    row.file = oneLine(file);
}

std::vector<std::string> functionKeyPrintout(const std::array<std::string, 6>& headers, const FunctionKeyRows& rows)
{
    std::vector<std::string> lines;
    std::string header;
    // Five headers, each followed by a tab, then three more tabs before the sixth, which lines up
    // with the file column of the rows.
    for (std::size_t column = 0; column < 5; ++column)
        header += headers[column] + "\t";
    lines.push_back(header + "\t\t\t" + headers[5]);
    std::string stars;
    for (int key = 1; key <= kFunctionKeys; ++key) {
        const auto& row = rows[static_cast<std::size_t>(key)];
        // Each key without a file adds one star; a run of them is printed as a single line before
        // the next listed key, or at the end.
        if (row.file.empty()) {
            stars += "*";
            continue;
        }
        if (!stars.empty())
            lines.push_back(std::exchange(stars, {}));
        lines.push_back(functionKeyName(key) + "\t\t" + std::to_string(functionKeyLevel(key)) + "\t\t" + row.scene +
            "\t" + row.sequence + "\t\t" + trimmedBlanks(row.name) + "\t\t\t\t" + row.file);
    }
    if (!stars.empty())
        lines.push_back(stars);
    return lines;
}

} // namespace corvela
