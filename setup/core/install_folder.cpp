/*
 * Chooses and prepares the folder the program is installed into. mountedVolumes reads the mounted
 * file systems, installBases keeps the home folder plus the writable real volumes, and
 * installFolderOn appends the fixed subfolder. Text the user types is checked by
 * installFolderProblem and turned into a path by resolveInstallFolder. createFolderWithParents
 * then makes that folder and records which missing parents it made, so removeCreatedFolder can
 * remove just those parents again.
 */
#include "install_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace corvela::setup {

namespace {

// Kernel and memory file systems: nothing installed there survives or belongs there.
constexpr std::array kVirtualFileSystems = {
    "autofs", "binfmt_misc", "bpf",       "cgroup",  "cgroup2", "configfs", "debugfs",
    "devpts", "devtmpfs",    "efivarfs",  "fusectl", "hugetlbfs", "mqueue", "nsfs",
    "proc",   "pstore",      "ramfs",     "securityfs", "squashfs", "sysfs", "tmpfs",
    "tracefs",
};

// These roots are matched on whole path components by isUnderSystemRoot.
constexpr std::array kSystemRoots = {"/proc", "/sys", "/dev", "/run", "/boot"};

// The comparison is on the whole name only, so "fuse.sshfs" does not match and is not treated as
// virtual.
bool isVirtual(const QByteArray& fileSystemType) {
    return std::any_of(kVirtualFileSystems.begin(), kVirtualFileSystems.end(),
                       [&](const char* name) { return fileSystemType == name; });
}

// "/devices" is not under "/dev" because a prefix match needs the following slash. "/run/media/x"
// is under "/run" and is therefore excluded.
bool isUnderSystemRoot(const QString& rootPath) {
    return std::any_of(kSystemRoots.begin(), kSystemRoots.end(), [&](const char* root) {
        const QString systemRoot = QString::fromLatin1(root);
        return rootPath == systemRoot || rootPath.startsWith(systemRoot + u'/');
    });
}

// Other_Control is the Unicode Cc category (tab, line feed, carriage return, DEL and the C1
// codes).
bool isControlCharacter(QChar character) {
    return character.category() == QChar::Other_Control;
}

// encodeName gives the local 8-bit encoding, so non-ASCII folder names reach std::filesystem in
// the form the system uses.
std::filesystem::path toFileSystemPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString reasonText(const std::error_code& error) {
    return QString::fromLocal8Bit(error.message().c_str());
}

}  // namespace

// Entries Qt reports as invalid are skipped. writableByUser checks the mount root itself, not any
// folder beneath it.
QList<VolumeInfo> mountedVolumes() {
    QList<VolumeInfo> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid()) continue;
        volumes.append(VolumeInfo{
            .rootPath = storage.rootPath(),
            .fileSystemType = storage.fileSystemType(),
            .ready = storage.isReady(),
            .readOnly = storage.isReadOnly(),
            .writableByUser = QFileInfo(storage.rootPath()).isWritable(),
        });
    }
    return volumes;
}

// The home folder always comes first, whether or not it is writable. A volume whose cleaned root
// equals an earlier base is skipped, so a home folder that is also a mount root such as "/home/u"
// is listed once. Otherwise the volumes keep their reported order.
QStringList installBases(const QString& homeFolder, const QList<VolumeInfo>& volumes) {
    QStringList bases{QDir::cleanPath(homeFolder)};
    for (const VolumeInfo& volume : volumes) {
        if (!volume.ready || volume.readOnly || !volume.writableByUser) continue;
        if (isVirtual(volume.fileSystemType)) continue;
        const QString root = QDir::cleanPath(volume.rootPath);
        if (isUnderSystemRoot(root) || bases.contains(root)) continue;
        bases.append(root);
    }
    return bases;
}

// For example, "/" gives "/Harvex/Corvela/" and "/media/x" gives "/media/x/Harvex/Corvela/". The
// result always ends in a slash.
QString installFolderOn(const QString& base) {
    QString folder = base;
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder + QStringLiteral("Harvex/Corvela/");
}

// Control characters are checked before trimming, so a trailing line break is refused even though
// trimmed() would drop it. "~user/x" and "opt/x" are refused because only "/", "~" and "~/" count
// as full paths.
std::optional<QString> installFolderProblem(const QString& folderText) {
    if (std::any_of(folderText.begin(), folderText.end(), isControlCharacter)) {
        return QStringLiteral(
                   "The folder name contains control characters (such as tabs or line breaks), "
                   "which a menu entry cannot hold. Please choose a folder name without them:\n")
            + visibleFolderText(folderText);
    }
    const QString trimmed = folderText.trimmed();
    if (trimmed.isEmpty()) {
        return QStringLiteral("Please enter the folder to install into.");
    }
    if (!trimmed.startsWith(u'/') && trimmed != u"~" && !trimmed.startsWith(u"~/")) {
        return QStringLiteral("Please enter a full folder path, starting with / or ~/:\n")
            + folderText;
    }
    return std::nullopt;
}

// With home "/home/u", "~/a/../b" gives "/home/u/b"; mid(1) keeps the slash after the tilde. Text
// that installFolderProblem refused is not meant to reach this function.
QString resolveInstallFolder(const QString& folderText, const QString& homeFolder) {
    const QString trimmed = folderText.trimmed();
    if (trimmed == u"~") return QDir::cleanPath(homeFolder);
    if (trimmed.startsWith(u"~/")) return QDir::cleanPath(homeFolder + trimmed.mid(1));
    return QDir::cleanPath(trimmed);
}

// The loop walks upward while a parent does not exist, nearest parent first. For /a/b/c with only
// /a present, createdParents is ["/a/b"]; the target folder itself is never in the list. A
// dangling symbolic link counts as not existing, so the isSymLink test stops the walk there and it
// is never recorded.
FolderCreation createFolderWithParents(const QString& path) {
    CreatedFolder created{.path = QDir::cleanPath(path), .createdParents = {}};
    QString parent = QFileInfo(created.path).path();
    while (parent != u"/" && !QFileInfo::exists(parent) && !QFileInfo(parent).isSymLink()) {
        created.createdParents.append(parent);
        parent = QFileInfo(parent).path();
    }

    std::error_code error;
    std::filesystem::create_directories(toFileSystemPath(created.path), error);
    if (error) {
        // Leave no half-made chain of parents behind.
        for (const QString& madeParent : created.createdParents) QDir().rmdir(madeParent);
        return {.folder = std::nullopt, .failureReason = reasonText(error)};
    }
    // A path that exists but is not a directory is reported as ENOTDIR. The parents recorded
    // earlier are left in place in this case.
    if (!QFileInfo(created.path).isDir()) {
        return {.folder = std::nullopt,
                .failureReason = QString::fromLocal8Bit(std::strerror(ENOTDIR))};
    }
    return {.folder = created, .failureReason = {}};
}

// remove_all deletes the folder with everything inside it. After that, the parents go nearest
// first, and the first one that rmdir refuses ends the loop, so every ancestor above it stays too.
std::optional<QString> removeCreatedFolder(const CreatedFolder& folder) {
    std::error_code error;
    std::filesystem::remove_all(toFileSystemPath(folder.path), error);
    if (error) return reasonText(error);
    for (const QString& parent : folder.createdParents) {
        // A parent that meanwhile holds something else stays.
        if (!QDir().rmdir(parent)) break;
    }
    return std::nullopt;
}

// For example, "a<tab>b" becomes "a\x09b". Every Cc character is at most U+009F, so two hex digits
// always suffice.
QString visibleFolderText(const QString& folderText) {
    QString visible;
    for (QChar character : folderText) {
        if (isControlCharacter(character)) {
            visible += QStringLiteral("\\x%1").arg(character.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            visible += character;
        }
    }
    return visible;
}

}  // namespace corvela::setup
