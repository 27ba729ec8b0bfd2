#pragma once
// The frame window: the main window holding every other window, the menu bar, the status bar,
// the prompt panel and the program's folders.

#include "app/prompt_panel.h"

#include <QMainWindow>
#include <QMdiSubWindow>

#include <array>

class QLabel;
class QMdiArea;
class QMenu;
class QAction;

namespace corvela {

struct Program;

// A child window of the frame; closing it only hides it.
class ChildWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    using QMdiSubWindow::QMdiSubWindow;
    void allowClose() { closing_ = true; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool closing_ = false;
};

class TDMXMDI : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kStatusPanels = 11;

    explicit TDMXMDI(Program& program);

    // The prompt panel's question; see PromptPanel::ask.
    QString zeigemessage(PromptType type, const QString& title, const QString& text, const QString& preset = {});
    PromptPanel* promptPanel() const { return panel_; }

    // Text of a numbered slot in the current language.
    QString text(int slot) const;
    int languageCode() const { return languageCode_; }

    ChildWindow* addChildWindow(QWidget* window);
    void showChildWindow(QWidget* window);
    QMdiArea* mdiArea() const { return mdi_; }
    QLabel* statusPanel(int index) const { return panels_[static_cast<std::size_t>(index)]; }

    // Menu commands.
    void actdirClick();
    void quitClick();
    void mnuStartClick();
    void mnuStopClick();
    void MenuBOClick();
    void channels510Click();
    void channels255Click();

    bool quitConfirmed() const { return quitConfirmed_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ini_laden();
    void buildMenus();
    bool realclose();
    void programEnd();

    Program& program_;
    QMdiArea* mdi_;
    PromptPanel* panel_;
    std::array<QLabel*, kStatusPanels> panels_{};
    int languageCode_ = 1;
    bool quitConfirmed_ = false;
    bool ended_ = false;
    QAction* channels510_ = nullptr;
    QAction* channels255_ = nullptr;
    QAction* blackoutItem_ = nullptr;
};

} // namespace corvela
