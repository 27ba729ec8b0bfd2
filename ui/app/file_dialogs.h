#pragma once
// Open and save dialogs of the program. Filters come from the text slots in the form
// "Text (*.ext)|*.ext|Other (*.x)|*.x". Tests put an answering handler in place of the dialog.

#include <QString>

#include <filesystem>
#include <functional>
#include <utility>

class QWidget;

namespace corvela {

struct FileDialogRequest {
    bool save = false;
    QString folder;
    QString filter;       // slot form, "Text|*.ext|..."
    QString proposedName; // save dialogs only
    QString defaultSuffix;
};

// An open (or save) dialog starting in the folder, with its filter and default extension.
inline FileDialogRequest fileRequest(bool save, const std::filesystem::path& folder, QString filter, QString suffix)
{
    FileDialogRequest request;
    request.save = save;
    request.folder = QString::fromStdString(folder.string());
    request.filter = std::move(filter);
    request.defaultSuffix = std::move(suffix);
    return request;
}

// The file and the filter the operator picked: 0 for the first "Text|*.ext" pair of the request.
struct ChosenFile {
    ChosenFile() = default;
    // A bare path: the dialog's first filter stayed picked.
    ChosenFile(QString chosenPath, int chosenFilter = 0) : path(std::move(chosenPath)), filter(chosenFilter) {}

    QString path; // empty when the operator cancelled
    int filter = 0;
};

using FileDialogHandler = std::function<ChosenFile(const FileDialogRequest&)>;

ChosenFile chooseFileAndFilter(QWidget* parent, const FileDialogRequest& request);
// The chosen file, or an empty text when the operator cancelled.
QString chooseFile(QWidget* parent, const FileDialogRequest& request);
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);

// "Text (*.ext)|*.ext|Other|*.x" as a Qt filter: "Text (*.ext);;Other (*.x)".
QString qtFileFilter(const QString& slotFilter);

} // namespace corvela
