#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvela::setup {

// One mounted volume as the drive box considers it.
struct VolumeInfo {
    QString rootPath;
    QByteArray fileSystemType;
    bool ready = false;
    bool readOnly = true;
    bool writableByUser = false;
};

QList<VolumeInfo> mountedVolumes();

// The folders the drive box offers: the home folder first, then the root of every real,
// mounted volume the user can write to. Duplicates are dropped.
QStringList installBases(const QString& homeFolder, const QList<VolumeInfo>& volumes);

// base followed by "Harvex/Corvela/", with exactly one separator between them.
QString installFolderOn(const QString& base);

// Why the text of the folder field cannot name an install folder, or nothing when it can.
std::optional<QString> installFolderProblem(const QString& folderText);

// The absolute, cleaned path the folder field names; a leading "~" stands for the home folder.
QString resolveInstallFolder(const QString& folderText, const QString& homeFolder);

// A folder this run created, with the parent folders that had to be created for it.
struct CreatedFolder {
    QString path;
    QStringList createdParents;  // nearest parent first
};

struct FolderCreation {
    std::optional<CreatedFolder> folder;
    QString failureReason;
};

FolderCreation createFolderWithParents(const QString& path);

// Removes a folder this run created and, when they are empty, the parents made for it.
// Returns the reason when something could not be removed.
std::optional<QString> removeCreatedFolder(const CreatedFolder& folder);

// The folder text with control characters shown as \xNN, for messages.
QString visibleFolderText(const QString& folderText);

}  // namespace corvela::setup
