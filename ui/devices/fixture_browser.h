#pragma once
// The fixture browser: definitions from the peer programs' libraries and the operator's folders,
// searched as the operator types, each mode's channels, and the patch of one or more fixtures
// onto the desk (channel library, device windows, 16-bit window, LED-PAR desks). Reading,
// search and the patch plan are the engine's (engine/fixtures).

#include "fixtures/fixture_catalogue.h"
#include "fixtures/fixture_patch.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableView;

namespace corvela {

struct Program;

// The rows found by the search; the view asks only for the rows it shows.
class FixtureListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    void show(const FixtureCatalogue* catalogue, std::vector<int> rows);
    int entryAt(int row) const { return rows_.at(static_cast<std::size_t>(row)); }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void setHeaders(QStringList headers);

private:
    const FixtureCatalogue* catalogue_ = nullptr;
    std::vector<int> rows_;
    QStringList headers_;
};

class FixtureBrowser : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kObjectName = "FixtureBrowser";

    explicit FixtureBrowser(Program& program);

    // Shows the window; the folders are read the first time (and again after a folder is added).
    void open();
    void search(const QString& typed);
    // Asks for a folder and reads the definitions again with it.
    void addFolder();
    void chooseEntry(int row);
    void chooseMode(int mode);
    void patch();

    const FixtureCatalogue& catalogue() const { return catalogue_; }
    std::vector<std::filesystem::path> folders() const;
    QLineEdit* searchField() const { return search_; }
    QTableView* list() const { return list_; }
    QComboBox* modeBox() const { return modes_; }
    QListWidget* channelList() const { return channels_; }
    QListWidget* refusedList() const { return refused_; }
    QSpinBox* startBox() const { return start_; }
    QSpinBox* countBox() const { return count_; }
    QSpinBox* stepBox() const { return step_; }
    QCheckBox* devicesBox() const { return devices_; }
    QPushButton* patchButton() const { return patch_; }
    QSize sizeHint() const override { return {900, 600}; }

protected:
    // Shown another way than by open() (a show that had it open), it reads the folders then.
    void showEvent(QShowEvent* event) override;

private:
    void readFolders();
    void applyLanguage();
    void showEntry();
    QString text(int which) const;

    Program& program_;
    FixtureCatalogue catalogue_;
    bool read_ = false;
    std::vector<std::filesystem::path> addedFolders_;
    std::optional<Fixture> chosen_;
    std::optional<FixtureFault> chosenRefused_;
    FixtureListModel model_;
    QLineEdit* search_ = nullptr;
    QLabel* searchLabel_ = nullptr;
    QTableView* list_ = nullptr;
    QLabel* found_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* stored_ = nullptr;
    QLabel* physical_ = nullptr;
    QLabel* modeLabel_ = nullptr;
    QComboBox* modes_ = nullptr;
    QLabel* channelsLabel_ = nullptr;
    QListWidget* channels_ = nullptr;
    QLabel* startLabel_ = nullptr;
    QSpinBox* start_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QSpinBox* count_ = nullptr;
    QLabel* stepLabel_ = nullptr;
    QSpinBox* step_ = nullptr;
    QCheckBox* devices_ = nullptr;
    QPushButton* patch_ = nullptr;
    QLabel* foldersLabel_ = nullptr;
    QListWidget* folderList_ = nullptr;
    QPushButton* addFolder_ = nullptr;
    QLabel* refusedLabel_ = nullptr;
    QListWidget* refused_ = nullptr;
};

} // namespace corvela
