#pragma once
// The frame window: the main window holding every other window, the menu bar, the status bar,
// the prompt panel, the language, the key dispatch and the window arrangement.

#include "app/language.h"
#include "app/layout_snapshot.h"
#include "app/prompt_panel.h"

#include <QMainWindow>
#include <QMdiSubWindow>

#include <array>
#include <functional>
#include <map>

class QLabel;
class QMdiArea;
class QMenu;
class QAction;

namespace corvela {

struct Program;
struct MenuEntry;
class FileError;
enum class MenuFeature;

// A child window of the frame; closing it only hides it.
class ChildWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    using QMdiSubWindow::QMdiSubWindow;
    void allowClose() { closing_ = true; }
    // Where and how large the window stands when shown normally, also while it is minimised
    // or maximised (Qt keeps that only inside the sub-window).
    QRect normalGeometry() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepNormalGeometry();

    bool closing_ = false;
    QRect normalGeometry_;
};

// A control with this property set keeps its size and place when zoom rescales its window.
inline constexpr char kKeepsPlace[] = "keepsPlace";

class MainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kStatusPanels = 11;
    static constexpr int kFunctionKeyLevelPanel = 10;

    explicit MainFrame(Program& program);
    ~MainFrame() override;
    // Builds the menu bar once the windows its commands reach exist.
    void createMenus();

    // The prompt panel's question; see PromptPanel::ask.
    QString ask(PromptType type, const QString& title, const QString& text, const QString& preset = {});
    // A typed secret; the panel shows "#" for every character.
    QString askSecret(const QString& title, const QString& text) { return panel_->askSecret(title, text); }
    PromptPanel* promptPanel() const { return panel_; }

    // Text of a numbered slot in the current language.
    QString text(Slot slot) const;
    Language language() const { return language_; }
    // A file fault told in the current language: "file, line 12: reason".
    QString describe(const FileError& error) const;
    // Sets the language and applies its texts to the frame and every registered window.
    void setLanguage(Language language);
    void applyLanguage();
    // A window whose texts come from the language table under its objectName; one registered
    // after start-up takes the language shown at once.
    void registerTexts(QWidget* window);

    ChildWindow* addChildWindow(QWidget* window);
    void showChildWindow(QWidget* window);
    QMdiArea* mdiArea() const { return mdi_; }
    QLabel* statusPanel(int index) const { return panels_[static_cast<std::size_t>(index)]; }
    QAction* menuItem(const std::string& key) const;
    // The parts of the program whose menu commands are built; the others' items stay disabled.
    static bool featureBuilt(MenuFeature feature);
    bool hasCommand(const std::string& key) const { return commands_.contains(key); }
    std::vector<std::string> commandKeys() const;

    // Function keys F1..F12 stand for level × 12 + 1 .. + 12.
    int functionKeyLevel() const { return functionKeyBase_ / 12; }
    // The level 0..9; the status bar shows it as "E" and the level when asked to.
    void setFunctionKeyLevel(int level, bool showInStatusBar);

    // Layout snapshot and rescaling.
    void takeLayoutSnapshot();
    // Records one window's present layout as the one zoom scales it from.
    void recordLayout(QWidget* window);
    void rescaleWindow(QWidget* window);
    bool zoomOn() const { return zoom_; }

    // Menu commands.
    void chooseDataDirectory();
    void quit();
    void startOutputFromMenu();
    void freezeOutputFromMenu();
    void toggleMenuBlackout();
    void useAllChannels();
    void useLowerHalfChannels();
    void toggleZoom();
    void tileSideBySide();
    void tileStacked();
    void minimiseAll();
    void openManual();
    void showAbout();
    void zoomConsole(double factor);
    void showUniverse();

    bool quitConfirmed() const { return quitConfirmed_; }

signals:
    void languageChanged(corvela::Language language);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadStartSettings();
    void addMenuEntries(QMenu* menu, const std::vector<MenuEntry>& entries);
    QAction* addCommand(QWidget* owner, const MenuEntry& entry);
    std::map<std::string, std::function<void()>> commands();
    void dispatchKey(QKeyEvent* event);
    bool confirmClose();
    void endProgram();
    QList<QMdiSubWindow*> visibleChildren() const;
    void keepInsideArea(QMdiSubWindow* child);
    void tile(Qt::Orientation direction);

    Program& program_;
    QMdiArea* mdi_;
    PromptPanel* panel_;
    std::array<QLabel*, kStatusPanels> panels_{};
    TextSlots slots_;
    Language language_ = Language::German;
    std::map<std::string, QAction*> menuItems_;
    std::map<std::string, std::function<void()>> commands_;
    std::map<std::string, QActionGroup*> radioGroups_;
    int functionKeyBase_ = 0;
    bool zoom_ = false;
    LayoutSnapshot snapshot_;
    bool quitConfirmed_ = false;
    bool ended_ = false;
};

} // namespace corvela
