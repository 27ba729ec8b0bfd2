#pragma once
// The open and save dialogs of the file commands. Their filters come from the text slots in the
// form "Text (*.ext)|*.ext|Other (*.old)|*.old" and are turned into Qt's name filters.

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

class QWidget;

namespace corvela {

// "Szene (*.sce)|*.sce" gives "Szene (*.sce)"; a description without its pattern gets it added.
QStringList qtNameFilters(const QString& slotText);

struct ChosenFile {
    std::filesystem::path path;
    int filterIndex = 0; // which of the filters was chosen
};

// Both start in the given folder; nothing when the operator cancels.
std::optional<ChosenFile> chooseFileToOpen(QWidget* parent, const std::filesystem::path& folder,
    const QString& filters, const QString& defaultSuffix);
// Asks before an existing file is replaced.
std::optional<ChosenFile> chooseFileToSave(QWidget* parent, const std::filesystem::path& folder,
    const QString& filters, const QString& defaultSuffix);

} // namespace corvela
