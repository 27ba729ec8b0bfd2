#include "files/text_file.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace corvela {

namespace {
std::string describe(const std::filesystem::path& file, int line, const std::string& reason)
{
    std::string text = file.string();
    if (line > 0)
        text += ", line " + std::to_string(line);
    return text + ": " + reason;
}
} // namespace

FileError::FileError(std::filesystem::path file, int line, const std::string& reason)
    : std::runtime_error(describe(file, line, reason)), file_(std::move(file)), line_(line), reason_(reason)
{
}

std::string latin1ToUtf8(const std::string& latin1)
{
    std::string out;
    out.reserve(latin1.size());
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string utf8ToLatin1(const std::string& utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        std::size_t length = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : (c >= 0xC0) ? 2 : 1;
        if (length == 2 && i + 1 < utf8.size()) {
            const unsigned code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            out.push_back(code <= 0xFF ? static_cast<char>(code) : '?');
        } else {
            out.push_back('?');
        }
        i += length;
    }
    return out;
}

std::vector<std::string> readTextLines(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw FileError(file, 0, std::string("cannot open the file (") + std::strerror(errno) + ")");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        throw FileError(file, 0, "read error");
    const std::string content = buffer.str();

    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = content.size();
        std::size_t stop = end;
        if (stop > start && content[stop - 1] == '\r')
            --stop;
        lines.push_back(latin1ToUtf8(content.substr(start, stop - start)));
        start = end + 1;
    }
    return lines;
}

void writeTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines)
{
    std::string content;
    for (const auto& line : lines) {
        content += utf8ToLatin1(line);
        content += "\r\n";
    }
    std::filesystem::path temporary = file;
    temporary += ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            throw FileError(file, 0, std::string("cannot write the file (") + std::strerror(errno) + ")");
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw FileError(file, 0, "write error");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw FileError(file, 0, "cannot replace the file (" + error.message() + ")");
    }
}

std::optional<long long> parseInteger(const std::string& text)
{
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos)
        return std::nullopt;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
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
        throw FileError(file_, static_cast<int>(next_) + 1, "the file ends too early");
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
        fail("\"" + line + "\" is not a whole number");
    return *value;
}

long long LineCursor::integer(long long min, long long max)
{
    const long long value = integer();
    if (value < min || value > max)
        fail(std::to_string(value) + " is outside " + std::to_string(min) + " to " + std::to_string(max));
    return value;
}

void LineCursor::fail(const std::string& reason) const
{
    throw FileError(file_, static_cast<int>(next_), reason);
}

} // namespace corvela
