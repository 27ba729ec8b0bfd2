#pragma once
// The function-key table: what each of the 120 function keys (F1-F12 on ten levels) calls. Rows
// are filled by dragging scene list entries and sequence files onto them, by Shift+key and from
// .fkt files; the table is printed. Pressing a key calls its scene or sequence from here.

#include <QWidget>

#include <filesystem>
#include <optional>
#include <vector>

class QComboBox;
class QGroupBox;
class QMenu;
class QTableWidget;
class QTreeView;

namespace corvela {

struct Program;
class MainFrame;

class FunctionKeyTableWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kObjectName = "Ft_bel";
    static constexpr int kSceneColumn = 2;
    static constexpr int kSequenceColumn = 3;
    static constexpr int kNameColumn = 4;
    static constexpr int kFileColumn = 5;

    explicit FunctionKeyTableWindow(Program& program);

    QTableWidget* grid() const { return grid_; }
    QSize sizeHint() const override;
    // The cells of columns 2-5 from the rows the program holds.
    void showRows();

    // Keys, passed on by the scene desk: Fn on the current level, with Shift it assigns a scene.
    void callKey(int key, bool f10);
    void assignSceneByKey(int key);

    // Pop-up menu.
    void showSequenceFiles();
    void showSceneDeskForDragging();
    void loadTable();
    void saveTable();
    void printTable();
    void clearTable();

    // Drops on row `key` (1..120).
    void dropChosenSceneEntry(int key);
    void dropSequenceFile(int key, const QString& file);
    // The choice box of the sequence column: "A".."D" or "Clr" for the remembered row.
    void chooseSequenceLetter(const QString& choice);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildControls();
    void cellEdited(int row, int column);
    void showSequenceChoice(int row, const QPoint& where);
    void keyNotCalled(int key, const QString& reason);
    void callScene(int key, int scene, const std::string& file);
    bool callSequence(int key, std::optional<int> table, const std::string& file);
    std::vector<std::filesystem::path> dataFolders() const;
    QString headerText(int column) const;
    MainFrame& frame() const;

    Program& program_;
    QTableWidget* grid_ = nullptr;
    QComboBox* sequenceChoice_ = nullptr;
    QGroupBox* sequenceFiles_ = nullptr;
    QTreeView* fileList_ = nullptr;
    QComboBox* filterChoice_ = nullptr;
    QMenu* menu_ = nullptr;
    int choiceRow_ = 0; // the row the choice box writes to, 1..120
    bool filling_ = false;
};

} // namespace corvela
