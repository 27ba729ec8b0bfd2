#pragma once
// The loaded libraries window: one row per library created or loaded in this run, and the
// library commands of the frame's library menu.

#include "console/library.h"

#include <QWidget>

#include <vector>

class QFrame;
class QMenu;
class QTableWidget;
class QTableWidgetItem;

namespace corvela {

struct Program;
class MainFrame;

class LibrariesWindow : public QWidget {
    Q_OBJECT
public:
    // A row for a library or device file taken in: its name and the channels it set.
    void addRow(const QString& name, const std::vector<int>& channels);
    explicit LibrariesWindow(Program& program);

    // Frame menu commands.
    void createLibrary();
    void loadLibrary();
    void editLibraryFile();
    void deleteChosenLibraryFromMenu();
    // Removes every row after asking; from the frame menu it also resets all 510 channels.
    void deleteAllLibraries(bool resetEveryChannel);
    // Puts the library on the channels from start on, lists it under the name and shows the
    // window, as a library load does (the fixture browser's patch too).
    void addLoadedLibrary(const QString& name, const std::vector<ChannelFunction>& library, int start);

    // Window commands.
    void deleteChosenLibrary();
    void editValues();

    void applyLanguage();
    int libraryCount() const { return static_cast<int>(rows_.size()); }
    QTableWidget* grid() const { return grid_; }
    QTableWidget* valuesGrid() const { return editGrid_; }
    // Room for a library name and a few channel columns.
    QSize sizeHint() const override { return {560, 260}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct LibraryRow {
        int id = 0; // stays with the row while rows before it go
        QString name;
        std::vector<int> channels;
    };
    void redrawGrid();
    bool removeRow(int row, bool ask);
    void resetChannels(const LibraryRow& row);
    void finishEdit(bool apply);
    void valueNameCommitted(QTableWidgetItem* cell);
    MainFrame& frame() const;

    Program& program_;
    QTableWidget* grid_;
    QMenu* rowMenu_;
    QFrame* editBox_;
    QTableWidget* editGrid_;
    std::vector<LibraryRow> rows_;
    int nextRowId_ = 1;
    int rowAskedAbout_ = 0; // the row a delete question is open for; 0: none
    int editedChannel_ = 0;
};

} // namespace corvela
