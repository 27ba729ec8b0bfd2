#pragma once
// The synchronous groups window: any number of group panels, each a fader that moves its member
// channels together. A panel can be dragged out of the window to float and back in to dock.

#include "effects/sync_groups.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>

#include <vector>

class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace corvela {

struct Program;
class ChannelFader;
class SyncGroupsWindow;

class SyncGroupPanel : public QFrame {
    Q_OBJECT
public:
    SyncGroupPanel(SyncGroupsWindow& window, int number, QWidget* canvas);

    SyncGroup& group() { return group_; }
    const SyncGroup& group() const { return group_; }
    // The fader value v, 0 (bottom) .. 255 (top).
    int value() const;
    void setValue(int value);
    bool floating() const { return isWindow(); }
    // Out of the window at a place on the screen, and back in at a place of the window's area.
    void floatAt(QPoint globalPosition);
    void dockAt(QPoint canvasPosition);

    void showLines();
    void askChannels();
    void askName();
    void pressFlash();
    void releaseFlash();
    QListWidget* list() const { return list_; }
    ChannelFader* fader() const { return fader_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void faderMoved();
    void listKey(QKeyEvent* event);
    void openFaderMenu(QPoint globalPosition);

    SyncGroupsWindow& window_;
    SyncGroup group_;
    QLabel* name_ = nullptr;
    QListWidget* list_ = nullptr;
    ChannelFader* fader_ = nullptr;
    QLabel* valueLabel_ = nullptr;
    QPushButton* flash_ = nullptr;
    QPointer<QMenu> faderMenu_;
    QPoint grab_; // where the mouse took the panel, inside it
    bool dragging_ = false;
};

class SyncGroupsWindow : public QScrollArea {
    Q_OBJECT
public:
    explicit SyncGroupsWindow(Program& program);

    Program& program() const { return program_; }
    SyncGroupPanel* createGroup();
    void arrangeGroups();
    void saveGroups();
    void loadGroups();
    // The groups of a show in place of the present ones, docked and arranged.
    void replaceGroups(std::vector<SyncGroup> groups);
    // Every group in the order made, floating ones included.
    const std::vector<QPointer<SyncGroupPanel>>& panels() const { return panels_; }
    QWidget* canvas() const { return canvas_; }
    QMenu* menu() const { return menu_; }
    // Kept while an "F" button is held; one for all groups.
    int savedFlashValue = 0;
    // The panel was let go of at a point of the screen: docked when it is over the window's area.
    void panelDropped(SyncGroupPanel* panel, QPoint globalPosition);
    QSize sizeHint() const override { return {870, 640}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<SyncGroupPanel*> dockedPanels() const;
    void fitCanvas();

    Program& program_;
    QWidget* canvas_ = nullptr;
    QMenu* menu_ = nullptr;
    std::vector<QPointer<SyncGroupPanel>> panels_;
    int groupCounter_ = 0;
    ControlPlace nextPlace_{};
};

} // namespace corvela
