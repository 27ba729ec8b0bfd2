/*
 * Reads and writes the desk's line-per-value text files. Their bytes are Windows-1252 on the disk
 * and are turned into UTF-8 when read, one character per byte, and back when written. Every save
 * ends in writeFileBytes. It either hands the bytes to the FreshFolderWrite active on this thread,
 * or writes a temporary file beside the target, flushes it, renames it over the target and syncs
 * the folder. Faults become FileError, which keeps the fault and its details so the message can be
 * built again in another language. LineCursor walks the read lines and throws FileError naming the
 * line.
 */
#include "files/text_file.h"

#include "files/line_text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvela {

namespace {
// A line of 0 or less leaves out the line part, giving "file: reason".
std::string describeFault(const std::filesystem::path& file, int line, const std::string& reason, int languageCode)
{
    std::string text = file.string();
    if (line > 0)
        text += ", " + lineWord(languageCode) + " " + std::to_string(line);
    return text + ": " + reason;
}
} // namespace

// what() is fixed in English here; the fault and details are kept so describe() and reason() can
// render the text again in another language.
FileError::FileError(std::filesystem::path file, int line, FileFault fault, std::vector<std::string> details)
    : std::runtime_error(describeFault(file, line, fileFaultText(fault, details, kEnglishCode), kEnglishCode)),
      file_(std::move(file)), line_(line), fault_(fault), details_(std::move(details))
{
}

FileError::FileError(std::filesystem::path file, int line, const std::string& reason)
    : FileError(std::move(file), line, FileFault::Other, {reason})
{
}

std::string FileError::describe(int languageCode) const
{
    return describeFault(file_, line_, reason(languageCode), languageCode);
}

namespace {

// Characters of bytes 0x80-0x9F; 0 marks the five bytes the code page leaves undefined, which
// stand for themselves (U+0081, U+008D, U+008F, U+0090, U+009D) so that they survive a round trip.
constexpr std::array<char32_t, 32> kHighControlRange{0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

char32_t characterOfByte(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F && kHighControlRange[byte - 0x80] != 0)
        return kHighControlRange[byte - 0x80];
    return byte;
}

// The byte of a character, or nothing when the code page has none.
std::optional<unsigned char> byteOfCharacter(char32_t character)
{
    // Code points below 0x80 and from 0xA0 to 0xFF are their own byte. Others are searched in the
    // table, where a zero slot at index i takes back U+0080+i. So a code point in 0x80-0x9F whose
    // slot is filled has no byte.
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<unsigned char>(character);
    for (std::size_t i = 0; i < kHighControlRange.size(); ++i) {
        const char32_t held = kHighControlRange[i];
        if (held == character || (held == 0 && character == 0x80 + i))
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

void appendUtf8(std::string& out, char32_t character)
{
    if (character < 0x80) {
        out.push_back(static_cast<char>(character));
    } else if (character < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (character >> 6)));
        out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (character >> 12)));
        out.push_back(static_cast<char>(0x80 | ((character >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (character & 0x3F)));
    }
}

// The character starting at position i and its length in bytes; a malformed sequence counts
// as one byte that is no character.
std::pair<std::optional<char32_t>, std::size_t> decodeUtf8(const std::string& text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t character = 0;
    // 0xC0, 0xC1, 0xF5 and above, and continuation bytes 0x80-0xBF, never lead a sequence; each
    // counts as one byte with no character.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        character = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        character = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        character = lead & 0x07u;
    } else {
        return {std::nullopt, 1};
    }
    // A sequence cut off by the end of the text is one bad byte; decoding resumes at the next
    // byte.
    if (i + length > text.size())
        return {std::nullopt, 1};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return {std::nullopt, 1};
        character = (character << 6) | (next & 0x3Fu);
    }
    // Indexed by length. A value below the smallest that needs that many bytes is an overlong
    // form: E0 80 80 decodes to 0, which is below 0x800, and is refused. Surrogates and values
    // above 0x10FFFF are refused too.
    constexpr std::array<char32_t, 5> kShortest{0, 0, 0x80, 0x800, 0x10000};
    if (character < kShortest[length] || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return {std::nullopt, 1};
    return {character, length};
}

} // namespace

std::string windows1252ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char byte : text)
        appendUtf8(out, characterOfByte(byte));
    return out;
}

std::string utf8ToWindows1252(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [character, length] = decodeUtf8(utf8, i);
        const auto byte = character ? byteOfCharacter(*character) : std::nullopt;
        out.push_back(byte ? static_cast<char>(*byte) : '?');
        i += length;
    }
    return out;
}

std::string charactersWithoutWindows1252(const std::string& utf8)
{
    std::string missing;
    // Characters already listed are found by a linear search, so each missing character appears
    // once, and all bad bytes together appear as one U+FFFD.
    std::vector<char32_t> seen;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto [character, length] = decodeUtf8(utf8, i);
        i += length;
        if (character && byteOfCharacter(*character))
            continue;
        const char32_t shown = character.value_or(0xFFFD);
        if (std::find(seen.begin(), seen.end(), shown) != seen.end())
            continue;
        seen.push_back(shown);
        if (shown >= 0x10000) { // four bytes; appendUtf8 writes up to three
            missing.push_back(static_cast<char>(0xF0 | (shown >> 18)));
            missing.push_back(static_cast<char>(0x80 | ((shown >> 12) & 0x3F)));
            missing.push_back(static_cast<char>(0x80 | ((shown >> 6) & 0x3F)));
            missing.push_back(static_cast<char>(0x80 | (shown & 0x3F)));
        } else {
            appendUtf8(missing, shown);
        }
    }
    return missing;
}

std::string windows1252Form(const std::string& utf8, char replacement)
{
    std::string bytes = utf8ToWindows1252(utf8);
    // utf8ToWindows1252 marks a lost character with '?'; a '?' typed stays one.
    std::size_t at = 0;
    // at counts decoded units, matching the one byte utf8ToWindows1252 writes per unit, so only
    // positions of lost characters get the replacement. With '_', a typed "?" followed by a
    // character without a byte becomes "?_".
    for (std::size_t i = 0; i < utf8.size(); ++at) {
        const auto [character, length] = decodeUtf8(utf8, i);
        if (!character || !byteOfCharacter(*character))
            bytes[at] = replacement;
        i += length;
    }
    return windows1252ToUtf8(bytes);
}

FileCheck checkFile(const std::filesystem::path& file)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status entry = fs::symlink_status(file, error);
    // The type is tested before the error, so a name that is not found is Missing even when the
    // call also reports an error.
    if (entry.type() == fs::file_type::not_found)
        return {FileState::Missing, FileFault::DoesNotExist, {}};
    if (error)
        return {FileState::Unusable, FileFault::CannotReach, error.message()};
    // status follows links, so a link whose target is gone, or a loop of links, is Unusable rather
    // than Missing.
    const fs::file_status target = fs::status(file, error);
    if (target.type() == fs::file_type::not_found)
        return {FileState::Unusable, FileFault::LinkLeadsNowhere, {}};
    if (error == std::errc::too_many_symbolic_link_levels)
        return {FileState::Unusable, FileFault::LinkLoop, {}};
    if (error)
        return {FileState::Unusable, FileFault::CannotReach, error.message()};
    if (fs::is_directory(target))
        return {FileState::Unusable, FileFault::IsAFolder, {}};
    if (!fs::is_regular_file(target))
        return {FileState::Unusable, FileFault::NotAPlainFile, {}};
    return {FileState::Present, FileFault::Other, {}};
}

std::string readFileBytes(const std::filesystem::path& file)
{
    const FileCheck check = checkFile(file);
    // An unusable name throws its own fault, with the system's text (possibly empty) as the one
    // detail.
    if (check.state == FileState::Missing)
        throw FileError(file, 0, FileFault::DoesNotExist);
    if (check.state == FileState::Unusable)
        throw FileError(file, 0, check.problem, {check.detail});
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw FileError(file, 0, FileFault::CannotOpen, {std::strerror(errno)});
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        throw FileError(file, 0, FileFault::ReadError);
    return buffer.str();
}

std::vector<std::string> readTextLines(const std::filesystem::path& file)
{
    const std::string content = readFileBytes(file);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\nb\n\n" gives "a", "b" and "". A final line end adds no empty line, an empty file gives
    // no lines, and only one CR right before each LF is dropped.
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = content.size();
        std::size_t stop = end;
        if (stop > start && content[stop - 1] == '\r')
            --stop;
        lines.push_back(windows1252ToUtf8(content.substr(start, stop - start)));
        start = end + 1;
    }
    return lines;
}

namespace {

// The file a save replaces: a symbolic link is followed to the file it names, so the link stays.
std::filesystem::path followLinks(const std::filesystem::path& file)
{
    constexpr int kMostLinks = 40; // as the system itself follows
    std::filesystem::path current = file;
    // A chain of 40 links is allowed. At pass k the path has been followed k times, and a 41st
    // link ends the loop with LinkLoop.
    for (int link = 0; link <= kMostLinks; ++link) {
        std::error_code error;
        // A name that cannot be examined or does not exist is returned as it stands, so saving
        // through a dangling link creates the file it names.
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error)))
            return current;
        const std::filesystem::path target = std::filesystem::read_symlink(current, error);
        if (error)
            throw FileError(file, 0, FileFault::CannotFollowLink, {error.message()});
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    throw FileError(file, 0, FileFault::LinkLoop);
}

bool writeAll(int descriptor, const std::string& content)
{
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t written = ::write(descriptor, content.data() + done, content.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Makes a rename inside the folder last through a power cut; a folder that cannot be synced
// still holds the new file.
void syncFolder(const std::filesystem::path& folder)
{
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

} // namespace

void writeTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    std::string content;
    for (const auto& line : lines) {
        content += utf8ToWindows1252(line);
        content += "\r\n";
    }
    writeFileBytes(file, content);
}

namespace {

// The innermost FreshFolderWrite alive on this thread; each one keeps the one it replaced in
// outer_.
thread_local const FreshFolderWrite* currentFreshFolder = nullptr;

// Writes the bytes into the opened file, gives it the mode, flushes it to the disk and closes it;
// on any failure the file at `written` is removed and the fault named after `named`.
void writeFlushedAndClose(int descriptor, const std::string& content, const std::filesystem::path& written,
    const std::filesystem::path& named, std::optional<mode_t> mode)
{
    // The mode is set and fsync is done only when the earlier steps succeeded; the errno of the
    // step that failed is kept.
    const bool done = writeAll(descriptor, content) && (!mode || ::fchmod(descriptor, *mode) == 0) &&
        ::fsync(descriptor) == 0;
    int failure = done ? 0 : errno;
    if (::close(descriptor) != 0 && done)
        failure = errno;
    if (!done || failure != 0) {
        ::unlink(written.c_str());
        throw FileError(named, 0, FileFault::WriteError, {std::strerror(failure)});
    }
}

} // namespace

// Pushes this object as the thread's current one. Instances must end in reverse order of creation,
// since the destructor restores outer_ whatever is current then.
FreshFolderWrite::FreshFolderWrite(std::filesystem::path fresh, std::filesystem::path previous)
    : fresh_(std::move(fresh)), previous_(std::move(previous)), outer_(currentFreshFolder)
{
    currentFreshFolder = this;
}

FreshFolderWrite::~FreshFolderWrite()
{
    currentFreshFolder = outer_;
}

const FreshFolderWrite* FreshFolderWrite::current()
{
    return currentFreshFolder;
}

void FreshFolderWrite::finish() const
{
    syncFolder(fresh_);
}

bool FreshFolderWrite::write(const std::filesystem::path& file, const std::string& content) const
{
    namespace fs = std::filesystem;
    // Only files directly in fresh_ are taken. Paths are compared as written, so another spelling
    // of the same folder returns false and the caller writes normally.
    if (file.parent_path() != fresh_ || !file.has_filename())
        return false;
    // The earlier file's bytes are on the disk already: a link to it needs no flush.
    const fs::path earlier = previous_ / file.filename();
    std::error_code error;
    // Only a regular file, not a link, in previous_ is reused, and only when its bytes equal the
    // new content. A read fault or a failed link falls through to a normal write.
    if (!previous_.empty() && fs::is_regular_file(fs::symlink_status(earlier, error))) {
        try {
            if (readFileBytes(earlier) == content && ::link(earlier.c_str(), file.c_str()) == 0)
                return true;
        } catch (const FileError&) {
            // written afresh below
        }
    }
    // O_EXCL makes a name that already exists in the fresh folder a CannotWrite fault instead of
    // overwriting it; the mode comes from 0666 and the umask.
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0)
        throw FileError(file, 0, FileFault::CannotWrite, {std::strerror(errno)});
    writeFlushedAndClose(descriptor, content, file, file, std::nullopt);
    return true;
}

void writeFileBytes(const std::filesystem::path& file, const std::string& content)
{
    namespace fs = std::filesystem;
    // A file inside an active fresh folder is written there alone: no temporary file and no
    // rename.
    if (const auto* folder = FreshFolderWrite::current(); folder && folder->write(file, content))
        return;
    const fs::path target = followLinks(file);
    std::error_code error;
    const fs::file_status existing = fs::status(target, error);
    // An error examining the target, such as a missing file, leaves replacing false, and the file
    // is created.
    const bool replacing = fs::exists(existing);
    if (replacing) {
        if (fs::is_directory(existing))
            throw FileError(file, 0, FileFault::IsAFolder);
        if (!fs::is_regular_file(existing))
            throw FileError(file, 0, FileFault::NotAPlainFile);
        // A file without any write permission was made read-only on purpose, also for root.
        constexpr auto kWritable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
        // Both tests must pass: the permission bits catch a file nobody may write, and access()
        // catches one this process may not write.
        if ((existing.permissions() & kWritable) == fs::perms::none || ::access(target.c_str(), W_OK) != 0)
            throw FileError(file, 0, FileFault::ReadOnly);
    }

    fs::path temporary = target;
    // For "show.dat" in process 4321 the temporary is "show.dat.tmp-4321", beside the target, so
    // the rename stays within one file system.
    temporary += ".tmp-" + std::to_string(::getpid());
    const auto openTemporary = [&] {
        return ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    };
    int descriptor = openTemporary();
    // A leftover is removed and the open tried once more; any other failure is CannotWrite with
    // the system's text.
    if (descriptor < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0)
        descriptor = openTemporary(); // left behind by an earlier run of the same number
    if (descriptor < 0)
        throw FileError(file, 0, FileFault::CannotWrite, {std::strerror(errno)});
    // The new file keeps the permissions of the one it replaces; it is on the disk before the rename.
    writeFlushedAndClose(descriptor, content, temporary, file,
        replacing ? std::optional(static_cast<mode_t>(existing.permissions() & fs::perms::mask)) : std::nullopt);
    // rename replaces the target in one step, so readers see either the old file or the whole new
    // one.
    fs::rename(temporary, target, error);
    if (error) {
        ::unlink(temporary.c_str());
        throw FileError(file, 0, FileFault::CannotReplace, {error.message()});
    }
    syncFolder(target.parent_path());
}

std::size_t linesBeforeTrailingBlanks(const std::vector<std::string>& lines)
{
    std::size_t used = lines.size();
    while (used > 0 && lines[used - 1].find_first_not_of(" \t") == std::string::npos)
        --used;
    return used;
}

std::optional<long long> parseInteger(const std::string& text)
{
    const std::string number = trimmedBlanks(text);
    if (number.empty())
        return std::nullopt;
    const char* first = number.data();
    const char* last = number.data() + number.size();
    // One '+' is skipped by hand. " 42 " gives 42, while "4 2", "+" and a value beyond long long
    // (through the out-of-range error) give nothing.
    if (*first == '+')
        ++first;
    long long value = 0;
    auto [pointer, error] = std::from_chars(first, last, value);
    if (error != std::errc() || pointer != last)
        return std::nullopt;
    return value;
}

LineCursor::LineCursor(std::filesystem::path file, std::vector<std::string> lines)
    : file_(std::move(file)), lines_(std::move(lines))
{
}

LineCursor::LineCursor(const std::filesystem::path& file) : LineCursor(file, readTextLines(file)) {}

std::string LineCursor::text()
{
    if (atEnd())
        throw FileError(file_, static_cast<int>(next_) + 1, FileFault::EndsTooEarly);
    return lines_[next_++];
}

std::optional<std::string> LineCursor::peek() const
{
    if (atEnd())
        return std::nullopt;
    return lines_[next_];
}

long long LineCursor::integer()
{
    const std::string line = text();
    const auto value = parseInteger(line);
    if (!value)
        fail(FileFault::NotAWholeNumber, {line});
    return *value;
}

long long LineCursor::integer(long long min, long long max)
{
    const long long value = integer();
    if (value < min || value > max)
        fail(FileFault::OutsideRange, {std::to_string(value), std::to_string(min), std::to_string(max)});
    return value;
}

void LineCursor::requireEnd()
{
    while (!atEnd()) {
        // Blank lines are consumed. The first other line fails with its own number, because text()
        // has already moved past it.
        if (text().find_first_not_of(" \t") != std::string::npos)
            fail(FileFault::GoesOnAfterLastValue);
    }
}

void LineCursor::fail(FileFault fault, std::vector<std::string> details) const
{
    // next_ is the 1-based number of the line read last, so a fault raised after reading a line
    // names that line.
    throw FileError(file_, static_cast<int>(next_), fault, std::move(details));
}

} // namespace corvela
