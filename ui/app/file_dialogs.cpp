#include "app/file_dialogs.h"

#include <QFileDialog>
#include <QStringList>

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

QString chooseFile(QWidget* parent, const FileDialogRequest& request)
{
    if (currentHandler())
        return currentHandler()(request);
    QFileDialog dialog(parent, QString(), request.folder, qtFileFilter(request.filter));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (request.save && !request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

FileDialogHandler setFileDialogHandler(FileDialogHandler handler)
{
    return std::exchange(currentHandler(), std::move(handler));
}

} // namespace corvela
