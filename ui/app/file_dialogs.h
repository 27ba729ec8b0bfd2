#pragma once
// Open and save dialogs of the program. Filters come from the text slots in the form
// "Text (*.ext)|*.ext|Other (*.x)|*.x". Tests put an answering handler in place of the dialog.

#include <QString>

#include <functional>

class QWidget;

namespace corvela {

struct FileDialogRequest {
    bool save = false;
    QString folder;
    QString filter;       // slot form, "Text|*.ext|..."
    QString proposedName; // save dialogs only
    QString defaultSuffix;
};

using FileDialogHandler = std::function<QString(const FileDialogRequest&)>;

// The chosen file, or an empty text when the operator cancelled.
QString chooseFile(QWidget* parent, const FileDialogRequest& request);
FileDialogHandler setFileDialogHandler(FileDialogHandler handler);

// "Text (*.ext)|*.ext|Other|*.x" as a Qt filter: "Text (*.ext);;Other (*.x)".
QString qtFileFilter(const QString& slotFilter);

} // namespace corvela
