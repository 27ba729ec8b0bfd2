#pragma once
// The loaded libraries window: one row per library created or loaded in this run, and the
// library commands of the frame's library menu.

#include <QWidget>

#include <vector>

class QFrame;
class QMenu;
class QTableWidget;

namespace corvela {

struct Program;
class TDMXMDI;

class Tlo_libs : public QWidget {
    Q_OBJECT
public:
    explicit Tlo_libs(Program& program);

    // Frame menu commands.
    void lib_neuClick();
    void lib_ladClick();
    void Bibliothekeditieren1Click();
    void lib_delClick();
    // Removes every row after asking; from the frame menu it also resets all 510 channels.
    void del_all_bibClick(bool resetEveryChannel);

    // Window commands.
    void bibdelClick();
    void Werteeditieren1Click();

    void applyLanguage();
    int libraryCount() const { return static_cast<int>(rows_.size()); }
    QTableWidget* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct LibraryRow {
        QString name;
        std::vector<int> channels;
    };
    void addRow(const QString& name, const std::vector<int>& channels);
    void redrawGrid();
    bool removeRow(int row, bool ask);
    void resetChannels(const LibraryRow& row);
    void finishEdit(bool apply);
    TDMXMDI& frame() const;

    Program& program_;
    QTableWidget* grid_;
    QMenu* bibmenu_;
    QFrame* editBox_;
    QTableWidget* editGrid_;
    std::vector<LibraryRow> rows_;
    int editedChannel_ = 0;
};

} // namespace corvela
