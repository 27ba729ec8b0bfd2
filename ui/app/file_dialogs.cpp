#include "app/file_dialogs.h"

#include <QFileDialog>

namespace corvela {

namespace {

std::optional<ChosenFile> choose(QWidget* parent, const std::filesystem::path& folder, const QString& filters,
    const QString& defaultSuffix, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent);
    dialog.setObjectName("fileDialog");
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDirectory(QString::fromStdString(folder.string()));
    const QStringList nameFilters = qtNameFilters(filters);
    dialog.setNameFilters(nameFilters);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const auto index = nameFilters.indexOf(dialog.selectedNameFilter());
    return ChosenFile{dialog.selectedFiles().first().toStdString(), static_cast<int>(std::max<qsizetype>(index, 0))};
}

} // namespace

QStringList qtNameFilters(const QString& slotText)
{
    const QStringList parts = slotText.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        filters << (description.contains("(" + pattern + ")") ? description : description + " (" + pattern + ")");
    }
    return filters;
}

std::optional<ChosenFile> chooseFileToOpen(QWidget* parent, const std::filesystem::path& folder,
    const QString& filters, const QString& defaultSuffix)
{
    return choose(parent, folder, filters, defaultSuffix, QFileDialog::AcceptOpen);
}

std::optional<ChosenFile> chooseFileToSave(QWidget* parent, const std::filesystem::path& folder,
    const QString& filters, const QString& defaultSuffix)
{
    return choose(parent, folder, filters, defaultSuffix, QFileDialog::AcceptSave);
}

} // namespace corvela
