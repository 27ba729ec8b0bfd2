#include "app/file_dialogs.h"

#include "app/storable_text.h"

#include <QFileDialog>
#include <QStringList>

#include <algorithm>

namespace corvela {

namespace {
FileDialogHandler& currentHandler()
{
    static FileDialogHandler handler;
    return handler;
}
} // namespace

QString qtFileFilter(const QString& slotFilter)
{
    const QStringList parts = slotFilter.split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString text = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        filters << (text.contains(pattern) ? text : text + " (" + pattern + ")");
    }
    return filters.join(";;");
}

namespace {

ChosenFile askForFile(QWidget* parent, const FileDialogRequest& request)
{
    if (currentHandler())
        return currentHandler()(request);
    const QString filter = qtFileFilter(request.filter);
    QFileDialog dialog(parent, QString(), request.folder, filter);
    // Qt's own dialog on every desktop: its filters match extensions whatever their case
    // ("OLD.SNE" under "*.sne"), where the desktops' own dialogs on Linux hide such files.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.save && !request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const auto picked = filter.split(";;").indexOf(dialog.selectedNameFilter());
    return {dialog.selectedFiles().constFirst(), static_cast<int>(std::max<qsizetype>(picked, 0))};
}

} // namespace

ChosenFile chooseFileAndFilter(QWidget* parent, const FileDialogRequest& request)
{
    // The desk's files name the files chosen here: a name they cannot hold is refused, not
    // written as "?" and then not found. The operator chooses again.
    for (;;) {
        ChosenFile chosen = askForFile(parent, request);
        if (chosen.path.isEmpty() || storableOrTold(parent, chosen.path))
            return chosen;
    }
}

QString chooseFile(QWidget* parent, const FileDialogRequest& request)
{
    return chooseFileAndFilter(parent, request).path;
}

FileDialogHandler setFileDialogHandler(FileDialogHandler handler)
{
    return std::exchange(currentHandler(), std::move(handler));
}

} // namespace corvela
