#pragma once
// The program password that locks the desk. Only a salted slow hash of it is ever kept
// (libsodium's crypto_pwhash_str); the typed text is never stored, shown or logged.

#include <string>
#include <vector>

namespace corvela {

// Stored in place of a password, it means that no password is set; it cannot be chosen.
inline constexpr const char* kNoPasswordMarker = "KEINPASSW";
inline constexpr std::size_t kPasswordCharacters = 10;

class StoredPassword {
public:
    enum class Kind {
        None,   // no password: any input unlocks
        Empty,  // a password of no characters: only an empty input unlocks
        Hashed, // a password kept as its hash
    };

    StoredPassword() = default; // no password
    static StoredPassword empty();
    // The hash as crypto_pwhash_str made it; see isPasswordHash.
    static StoredPassword fromHash(std::string hash);
    // A typed password: its first ten characters, hashed; an empty text gives the empty password.
    static StoredPassword choose(const std::string& typed);

    Kind kind() const { return kind_; }
    const std::string& hash() const { return hash_; }
    bool opens(const std::string& typed) const;
    bool operator==(const StoredPassword&) const = default;

private:
    Kind kind_ = Kind::None;
    std::string hash_;
};

// The marker (also as the first ten characters of a longer text) cannot be a password.
bool isReservedPassword(const std::string& typed);
// What crypto_pwhash_str writes: "$argon2id$..." in printable ASCII, shorter than its buffer.
bool isPasswordHash(const std::string& text);

// The password lines of "sndctrl.ini". The hash stands on one line; the marker as one line a
// character (the character's code plus the offset of its position), as older files hold every
// password. An empty password writes no line.
std::vector<std::string> passwordLines(const StoredPassword& password);

// What the password lines hold. An older file holds the password itself, one coded character a
// line; it is hashed as soon as it is read and replaced by the hash at the next save.
struct PasswordLines {
    StoredPassword::Kind kind = StoredPassword::Kind::Empty;
    std::string hash;
    std::string clearText; // an older file's password (UTF-8); wiped once hashed
    bool operator==(const PasswordLines&) const = default;
};
// Decodes the lines; false when they are neither one hash line nor at most ten coded characters.
bool decodePasswordLines(const std::vector<std::string>& lines, PasswordLines& decoded);
// The stored password the lines stand for; an older file's password is hashed here.
StoredPassword storedPasswordOf(PasswordLines lines);

} // namespace corvela
