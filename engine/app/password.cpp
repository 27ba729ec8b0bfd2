/*
 * Keeps the program password as a libsodium hash and converts it to and from the password lines of
 * a settings file. A typed password goes through choose, which keeps its first kPasswordCharacters
 * characters and hashes them, and opens checks input against whichever of the three kinds is held.
 * passwordLines writes the lines and decodePasswordLines reads them back: one hash line, no line
 * at all, or one coded number per character. storedPasswordOf turns decoded lines into a
 * StoredPassword, and hashes an older file's clear text on the way.
 */
#include "app/password.h"

#include "files/line_text.h"
#include "files/text_file.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace corvela {

namespace {

// Added to the character code of positions 1-10 on the coded lines; later positions have none.
constexpr std::array<int, kPasswordCharacters> kPositionOffsets{37, 112, 9, 84, 51, 23, 98, 66, 15, 73};

// Positions count from 0. An index past the table gives no offset, and the table holds
// kPasswordCharacters entries, which is the most lines decodePasswordLines accepts.
int positionOffset(std::size_t position)
{
    return position < kPositionOffsets.size() ? kPositionOffsets[position] : 0;
}

void startSodium()
{
    // sodium_init returns a negative value only on failure, so each hashing or verifying call may
    // start it again.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
}

} // namespace

StoredPassword StoredPassword::empty()
{
    StoredPassword password;
    password.kind_ = Kind::Empty;
    return password;
}

StoredPassword StoredPassword::fromHash(std::string hash)
{
    StoredPassword password;
    password.kind_ = Kind::Hashed;
    password.hash_ = std::move(hash);
    return password;
}

StoredPassword StoredPassword::choose(const std::string& typed)
{
    const std::string kept = firstCharacters(typed, kPasswordCharacters);
    if (kept.empty())
        return empty();
    startSodium();
    // crypto_pwhash_str writes a NUL-terminated text into this zeroed buffer, so fromHash below
    // receives the characters up to the NUL.
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str(hash.data(), kept.data(), kept.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("not enough memory to hash the password");
    return fromHash(hash.data());
}

bool StoredPassword::opens(const std::string& typed) const
{
    // None opens with any input and Empty opens only with an empty input; only Hashed needs
    // libsodium.
    switch (kind_) {
    case Kind::None:
        return true;
    case Kind::Empty:
        return typed.empty();
    case Kind::Hashed:
        break;
    }
    startSodium();
    return crypto_pwhash_str_verify(hash_.c_str(), typed.data(), typed.size()) == 0;
}

bool isReservedPassword(const std::string& typed)
{
    return firstCharacters(typed, kPasswordCharacters) == kNoPasswordMarker;
}

bool isPasswordHash(const std::string& text)
{
    // The hash must be shorter than crypto_pwhash_STRBYTES, which leaves room for the terminating
    // NUL, and must start with "$argon2". The loop then refuses spaces and anything outside
    // printable ASCII.
    if (text.size() >= crypto_pwhash_STRBYTES || text.rfind("$argon2", 0) != 0)
        return false;
    for (const char c : text) {
        if (c < '!' || c > '~')
            return false;
    }
    return true;
}

std::vector<std::string> passwordLines(const StoredPassword& password)
{
    switch (password.kind()) {
    case StoredPassword::Kind::Empty:
        return {};
    case StoredPassword::Kind::Hashed:
        return {password.hash()};
    case StoredPassword::Kind::None:
        break;
    }
    // The None kind writes the marker in coded form, one decimal number per character: the
    // unsigned byte code plus the offset of its position.
    std::vector<std::string> lines;
    const std::string marker = kNoPasswordMarker;
    for (std::size_t position = 0; position < marker.size(); ++position)
        lines.push_back(std::to_string(static_cast<unsigned char>(marker[position]) + positionOffset(position)));
    return lines;
}

bool decodePasswordLines(const std::vector<std::string>& lines, PasswordLines& decoded)
{
    decoded = {};
    if (lines.empty())
        return true;
    // A single hash line is tested before the coded-character rules, so a hash is not held to the
    // kPasswordCharacters limit. A coded number never starts with "$argon2".
    if (lines.size() == 1 && isPasswordHash(lines.front())) {
        decoded.kind = StoredPassword::Kind::Hashed;
        decoded.hash = lines.front();
        return true;
    }
    if (lines.size() > kPasswordCharacters)
        return false;
    std::string bytes;
    for (std::size_t position = 0; position < lines.size(); ++position) {
        const auto value = parseInteger(lines[position]);
        if (!value)
            return false;
        // Subtracting the offset and keeping the low byte undoes passwordLines. For example, a
        // line "300" at position 0 gives 300 - 37 = 263, and 263 & 0xFF = 7.
        bytes += static_cast<char>(static_cast<unsigned char>((*value - positionOffset(position)) & 0xFF));
    }
    if (bytes == kNoPasswordMarker) {
        decoded.kind = StoredPassword::Kind::None;
        return true;
    }
    // Kind Hashed with an empty hash and the clear text set tells storedPasswordOf to hash it. The
    // byte copy is wiped once it has been converted.
    decoded.kind = StoredPassword::Kind::Hashed; // once hashed
    decoded.clearText = windows1252ToUtf8(bytes);
    sodium_memzero(bytes.data(), bytes.size());
    return true;
}

StoredPassword storedPasswordOf(PasswordLines lines)
{
    switch (lines.kind) {
    case StoredPassword::Kind::None:
        return {};
    case StoredPassword::Kind::Empty:
        return StoredPassword::empty();
    case StoredPassword::Kind::Hashed:
        break;
    }
    // An empty hash means the lines held an older file's clear text. choose hashes its first
    // kPasswordCharacters characters, and the decoded copy is wiped afterwards.
    if (lines.hash.empty()) {
        StoredPassword hashed = StoredPassword::choose(lines.clearText);
        sodium_memzero(lines.clearText.data(), lines.clearText.size());
        return hashed;
    }
    return StoredPassword::fromHash(lines.hash);
}

} // namespace corvela
