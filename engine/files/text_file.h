#pragma once
// Line-oriented Windows-1252 text files: one value per line, CR LF written, LF or CR LF read.
// Inside the program every text is UTF-8; the conversion happens only here.

#include "files/file_faults.h"

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvela {

// A file that could not be read or written, or whose content is wrong at one line. what() tells
// it in English; describe() in any of the four languages.
class FileError : public std::runtime_error {
public:
    FileError(std::filesystem::path file, int line, FileFault fault, std::vector<std::string> details = {});
    // A reason no fault names; shown as it is in every language.
    FileError(std::filesystem::path file, int line, const std::string& reason);
    const std::filesystem::path& file() const { return file_; }
    int line() const { return line_; } // 0 when the fault is not tied to a line
    FileFault fault() const { return fault_; }
    std::string reason() const { return reason(kEnglishCode); }
    std::string reason(int languageCode) const { return fileFaultText(fault_, details_, languageCode); }
    // "file, line 12: reason" in a language (1 German, 2 English, 3 French, 4 Spanish).
    std::string describe(int languageCode) const;

private:
    static constexpr int kEnglishCode = 2;
    std::filesystem::path file_;
    int line_;
    FileFault fault_;
    std::vector<std::string> details_;
};

// Every byte has a character: the five bytes Windows-1252 leaves undefined stand for the
// control characters of the same number, so a file read and written again keeps every byte.
std::string windows1252ToUtf8(const std::string& text);
// Characters without a Windows-1252 byte, and bytes that are not UTF-8, become '?'.
std::string utf8ToWindows1252(const std::string& utf8);
// The characters of a UTF-8 text that Windows-1252 has no byte for, each once in the order they
// first stand (a byte that is no UTF-8 as U+FFFD); empty when the whole text can be stored.
std::string charactersWithoutWindows1252(const std::string& utf8);
// The text as it reads back from a file: each character without a Windows-1252 byte replaced.
std::string windows1252Form(const std::string& utf8, char replacement = '?');

// What stands at a name where a file is expected. Never throws.
enum class FileState { Missing, Present, Unusable };
struct FileCheck {
    FileState state = FileState::Missing;
    FileFault problem = FileFault::Other; // why an unusable one cannot be read: a folder, a link loop, ...
    std::string detail;                   // the system's words, where the fault has them
};
FileCheck checkFile(const std::filesystem::path& file);

// Reads the whole file as lines (UTF-8), without their line ends.
std::vector<std::string> readTextLines(const std::filesystem::path& file);

// The whole content of a regular file as bytes (a picture, say); anything else at the name is refused.
std::string readFileBytes(const std::filesystem::path& file);

// Writes the bytes through a temporary file, flushed to the disk, and a rename, as writeTextLines does.
void writeFileBytes(const std::filesystem::path& file, const std::string& content);

// While it lives, the files this thread writes straight into `fresh` (a new folder that is put in
// place whole once it is complete, see writeShowFolder) need no temporary file each: they are
// written and flushed in place, and one whose bytes equal the file of the same name in `previous`
// is linked to that file instead, so a show written again every few seconds writes only what
// changed. finish() makes the folder's entries last through a power cut.
class FreshFolderWrite {
public:
    FreshFolderWrite(std::filesystem::path fresh, std::filesystem::path previous);
    ~FreshFolderWrite();
    FreshFolderWrite(const FreshFolderWrite&) = delete;
    FreshFolderWrite& operator=(const FreshFolderWrite&) = delete;
    void finish() const;

    // Writes the file when it lies in the fresh folder; false when it does not.
    bool write(const std::filesystem::path& file, const std::string& content) const;
    static const FreshFolderWrite* current();

private:
    std::filesystem::path fresh_, previous_;
    const FreshFolderWrite* outer_;
};

// Writes the lines as Windows-1252 with CR LF through a temporary file, flushed to the disk,
// and a rename, so a failed write leaves the old file whole. A symbolic link is followed and
// the file it names replaced; a read-only file is refused.
void writeTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

// How many lines there are up to the last one that is not blank: blank lines at the end of a
// file of records are no record.
std::size_t linesBeforeTrailingBlanks(const std::vector<std::string>& lines);

// Reads lines one after another and converts them, naming file and line on a fault.
class LineCursor {
public:
    LineCursor(std::filesystem::path file, std::vector<std::string> lines);
    explicit LineCursor(const std::filesystem::path& file);

    bool atEnd() const { return next_ >= lines_.size(); }
    int lineNumber() const { return static_cast<int>(next_); } // number of the line read last
    const std::filesystem::path& file() const { return file_; }

    std::string text();
    std::optional<std::string> peek() const;
    long long integer();
    long long integer(long long min, long long max);

    [[noreturn]] void fail(FileFault fault, std::vector<std::string> details = {}) const;
    // Only blank lines may follow the last value; anything else means the file is not what its
    // counts say.
    void requireEnd();

private:
    std::filesystem::path file_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// A whole decimal integer with optional sign and surrounding blanks; nothing else.
std::optional<long long> parseInteger(const std::string& text);

} // namespace corvela
