#include "app/main_frame.h"

#include "app/extra_texts.h"
#include "app/menu_layout.h"
#include "app/notices.h"
#include "app/password_window.h"
#include "app/program.h"
#include "app/show_commands.h"
#include "app/text_editor.h"
#include "app/texts.h"
#include "console/led_par_window.h"
#include "console/pan_tilt16_window.h"
#include "console/main_console.h"
#include "console/universe_view.h"
#include "console/libraries_window.h"
#include "effects/macro_editor.h"
#include "effects/sync_groups_window.h"
#include "files/text_file.h"
#include "scenes/function_key_table_window.h"
#include "scenes/scene_commands.h"
#include "scenes/scene_desk.h"
#include "scenes/sequence_commands.h"
#include "sound/manual_beat_panel.h"
#include "sound/sound_control_window.h"
#include "output/network_output_window.h"
#include "surfaces/control_surfaces_window.h"
#include "devices/device_commands.h"
#include "devices/fixture_browser.h"
#include "devices/group_commands.h"
#include "devices/stage_plan_window.h"
#include "devices/trackball_window.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDesktopServices>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace corvela {

namespace {

constexpr const char* kSnapshotIndex = "snapshotIndex";

// Keeps the prompt panel above the child windows and centred in the client area.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;
    PromptPanel* panel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (panel && !panel->isVisible())
            panel->move((width() - panel->width()) / 2, std::max(0, (height() - panel->height()) / 2));
    }
};

// The manual of each language, in the previous data directory.
std::filesystem::path manualFile(Language language)
{
    switch (language) {
    case Language::English:
        return "DMX_Manual_e.htm";
    case Language::French:
        return "DMX_Aide.htm";
    case Language::Spanish:
        return "DMX_Ayuda.htm";
    case Language::German:
        break;
    }
    return "DMX_Manual.htm";
}

} // namespace

void ChildWindow::closeEvent(QCloseEvent* event)
{
    if (closing_) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    event->ignore();
    hide();
}

QRect ChildWindow::normalGeometry() const
{
    const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized));
    return normal || !normalGeometry_.isValid() ? geometry() : normalGeometry_;
}

void ChildWindow::keepNormalGeometry()
{
    // The state changes before the geometry does, so a minimised strip is never kept.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        normalGeometry_ = geometry();
}

void ChildWindow::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    keepNormalGeometry();
}

void ChildWindow::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    keepNormalGeometry();
}

MainFrame::MainFrame(Program& program) : program_(program)
{
    setObjectName("DMXMDI");
    setWindowTitle("Corvela   Velmora DMX CONTROL");

    auto* client = new ClientArea(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    mdi_ = new QMdiArea(client);
    mdi_->setObjectName("ClientArea");
    layout->addWidget(mdi_);
    panel_ = new PromptPanel(client);
    client->panel = panel_;
    setCentralWidget(client);

    static constexpr std::array<int, kStatusPanels> widths = {5, 130, 150, 150, 120, 130, 25, 25, 25, 25, 50};
    for (int i = 0; i < kStatusPanels; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFixedWidth(widths[static_cast<std::size_t>(i)]);
        label->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(label);
        panels_[static_cast<std::size_t>(i)] = label;
    }
    statusBar()->setObjectName("StatusBar1");

    program_.link.setCompletion([this](PacketKind kind, bool written) {
        // Frames come every tick and tell the desk nothing: only what it waits for wakes it.
        if (!OutputControl::wantsReport(kind))
            return;
        QMetaObject::invokeMethod(this, [this, kind, written] { program_.output.packetHandled(kind, written); },
            Qt::QueuedConnection);
    });

    loadStartSettings();
    for (int panel = 6; panel <= 9; ++panel)
        panels_[static_cast<std::size_t>(panel)]->setText(" ");
    // Keys of every child window reach the frame first.
    qApp->installEventFilter(this);
    // Installed after the frame's, so an open question's own keys (Escape, Alt+letters) come first.
    // Once for all questions: changing the filters while a key is being filtered would hand it twice.
    qApp->installEventFilter(panel_);
    watchSightChanges(true);
}

MainFrame::~MainFrame()
{
    watchSightChanges(false);
    qApp->removeEventFilter(this);
}

void MainFrame::loadStartSettings()
{
    auto& directories = program_.directories;
    const auto current = directories.program / "corvela.ini";
    const auto legacy = directories.program / "ostrel.ini";
    const bool currentThere = checkFile(current).state != FileState::Missing;
    auto read = currentThere ? readStartSettingsAsFarAsSound(current) : readLegacySettingsAsFarAsSound(legacy);
    // What was read before a faulty line still applies; the rest keeps its start values.
    program_.settings = std::move(read.values);
    language_ = languageFromSettingsLine(program_.settings.languageLine);
    if (read.fault) {
        if (currentThere)
            program_.damagedStartFiles.insert(current);
        showNotice(this, "Corvela", describe(*read.fault));
    }
    applyChannelFlags(program_.settings, program_.desk);
    directories.previousData = directories.program;
    directories.data = directories.working;
}

QString MainFrame::describe(const FileError& error) const
{
    return QString::fromStdString(error.describe(languageCode(language_)));
}

QString MainFrame::text(Slot slot) const
{
    return qtText(slots_.text(slot));
}

QString MainFrame::ask(PromptType type, const QString& title, const QString& prompt, const QString& preset)
{
    return panel_->ask(type, title, prompt, preset);
}

// ---- Menus -------------------------------------------------------------------------------

std::map<std::string, std::function<void()>> MainFrame::commands()
{
    return {
        {"menuSaveStartSettings", [this] { program_.mainConsole->saveStartSettings(); }},
        {"menuDataDirectory", [this] { chooseDataDirectory(); }},
        {"menuQuit", [this] { quit(); }},
        {"menuSaveShow", [this] { program_.showCommands->saveShow(); }},
        {"menuOpenShow", [this] { program_.showCommands->openShow(); }},
        {"menuGerman", [this] { setLanguage(Language::German); }},
        {"menuEnglish", [this] { setLanguage(Language::English); }},
        {"menuFrench", [this] { setLanguage(Language::French); }},
        {"menuSpanish", [this] { setLanguage(Language::Spanish); }},
        {"menuLoadedLibraries", [this] { showChildWindow(program_.libraries); }},
        {"menuCreateLibrary", [this] { program_.libraries->createLibrary(); }},
        {"menuLoadLibrary", [this] { program_.libraries->loadLibrary(); }},
        {"menuEditLibrary", [this] { program_.libraries->editLibraryFile(); }},
        {"menuDeleteLibrary", [this] { program_.libraries->deleteChosenLibraryFromMenu(); }},
        {"menuDeleteAllLibraries", [this] { program_.libraries->deleteAllLibraries(true); }},
        {"mnuStart", [this] { startOutputFromMenu(); }},
        // Scenes.
        {"menuCreateScene", [this] { program_.sceneCommands->createScene(); }},
        {"menuRecallScene", [this] { program_.sceneCommands->recallSceneByNumber(); }},
        {"menuSaveScenes", [this] { program_.sceneCommands->saveScenes(); }},
        {"menuLoadScenes", [this] { program_.sceneCommands->openScenes(); }},
        {"menuAddScenes", [this] { program_.sceneCommands->addScenesFromFile(); }},
        {"menuShowSceneDesk", [this] { showChildWindow(program_.sceneDesk); }},
        {"menuSceneChangeAutomatic",
            [this] {
                menuItem("menuSceneChangeAutomatic")->setChecked(true);
                program_.sceneDesk->setStartVisible(false);
            }},
        {"menuSceneChangeConfirmed",
            [this] {
                menuItem("menuSceneChangeConfirmed")->setChecked(true);
                program_.sceneDesk->setStartVisible(true);
            }},
        {"mnuStop", [this] { freezeOutputFromMenu(); }},
        {"menuCreateSequence", [this] { program_.sequenceCommands->createSequence(); }},
        {"menuSaveSequenceA", [this] { program_.sequenceCommands->saveTable(0); }},
        {"menuSaveSequenceB", [this] { program_.sequenceCommands->saveTable(1); }},
        {"menuSaveSequenceC", [this] { program_.sequenceCommands->saveTable(2); }},
        {"menuSaveSequenceD", [this] { program_.sequenceCommands->saveTable(3); }},
        {"menuLoadSequenceA", [this] { program_.sequenceCommands->loadTable(0); }},
        {"menuLoadSequenceB", [this] { program_.sequenceCommands->loadTable(1); }},
        {"menuLoadSequenceC", [this] { program_.sequenceCommands->loadTable(2); }},
        {"menuLoadSequenceD", [this] { program_.sequenceCommands->loadTable(3); }},
        {"menuAutomaticOn", [this] { program_.sequenceCommands->automaticOn(); }},
        {"menuAutomaticOff", [this] { program_.sequenceCommands->automaticOff(); }},
        {"menuAutostartSequenceA", [this] { program_.sequenceCommands->toggleAutostart(); }},
        {"menuShowSequenceA", [this] { program_.sequenceCommands->showTable(0); }},
        {"menuShowSequenceB", [this] { program_.sequenceCommands->showTable(1); }},
        {"menuShowSequenceC", [this] { program_.sequenceCommands->showTable(2); }},
        {"menuShowSequenceD", [this] { program_.sequenceCommands->showTable(3); }},
        {"menuMoveChannels", [this] { program_.mainConsole->askAndMoveChannels(); }},
        {"menuZoomIn", [this] { zoomConsole(1.1); }},
        {"menuZoomOut", [this] { zoomConsole(0.9); }},
        {"menuFont", [this] { program_.mainConsole->chooseFont(); }},
        {"menuBackgroundColor",
            [this] {
                auto* active = mdi_->activeSubWindow();
                const QColor colour = QColorDialog::getColor(Qt::white, this);
                if (active && active->widget() && colour.isValid()) {
                    QPalette palette = active->widget()->palette();
                    palette.setColor(QPalette::Window, colour);
                    active->widget()->setAutoFillBackground(true);
                    active->widget()->setPalette(palette);
                }
            }},
        {"menuFrameBackgroundColor",
            [this] {
                const QColor colour = QColorDialog::getColor(Qt::darkGray, this);
                if (colour.isValid())
                    mdi_->setBackground(colour);
            }},
        {"menuChannels255", [this] { useLowerHalfChannels(); }},
        {"menuChannels510", [this] { useAllChannels(); }},
        {"menuZoom", [this] { toggleZoom(); }},
        {"menuCascade", [this] { mdi_->cascadeSubWindows(); }},
        {"menuTileSideBySide", [this] { tileSideBySide(); }},
        {"menuTileStacked", [this] { tileStacked(); }},
        {"menuMinimizeAll", [this] { minimiseAll(); }},
        {"menuShowConsole", [this] { showChildWindow(program_.mainConsole); }},
        {"menuShowUniverse", [this] { showUniverse(); }},
        {"menuShowFunctionKeys", [this] { showChildWindow(&functionKeyTableOf(program_)); }},
        {"menuProtectProgram", [this] { program_.passwordWindow->lockProgram(); }},
        {"menuNewPassword", [this] { program_.passwordWindow->changePassword(); }},
        {"menuDeletePassword", [this] { program_.passwordWindow->removePassword(); }},
        {"menuNetworkOutput", [this] { showChildWindow(program_.networkOutput); }},
        {"menuManualBeat", [this] { program_.manualBeatPanel->open(); }},
        {"menuControlSurfaces", [this] { showChildWindow(program_.surfaces); }},
        {"menuLearn", [this] {
             showChildWindow(program_.surfaces);
             program_.surfaces->learnChosenControl();
         }},
        {"menuSoundControl", [this] { program_.soundControlWindow->open(); }},
        {"menuMacros", [this] { showChildWindow(program_.macroEditor); }},
        {"menuShowSyncGroups", [this] { showChildWindow(program_.syncGroups); }},
        {"menuShowStage", [this] { showChildWindow(program_.stagePlan); }},
        {"menuShowLedPar", [this] { showChildWindow(program_.ledPar); }},
        {"menuManual", [this] { openManual(); }},
        {"menuAbout", [this] { showAbout(); }},
        {"MenuBO", [this] { toggleMenuBlackout(); }},
        // Group windows, group files, devices and the trackball window.
        {"menuSaveGroups", [this] { program_.groupCommands->saveGroups(); }},
        {"menuLoadGroups", [this] { program_.groupCommands->showSelection(); }},
        {"menuNewDevice", [this] { program_.deviceCommands->newDevice(); }},
        {"menuSaveDevice", [this] { program_.deviceCommands->openSavePanel(); }},
        {"menuLoadDevice", [this] { program_.deviceCommands->loadDevice(); }},
        {"menuLoadDeviceGroup", [this] { program_.deviceCommands->loadDeviceGroup(); }},
        {"menuFixtureLibrary", [this] { fixtureBrowserOf(program_).open(); }},
        {"menuFixtureLibraryDevices", [this] { fixtureBrowserOf(program_).open(); }},
        {"menuShowTrackball", [this] { showChildWindow(program_.trackballWindow); }},
        {"menuShowGroup1", [this] { program_.groupCommands->showGroup(1); }},
        {"menuShowGroup2", [this] { program_.groupCommands->showGroup(2); }},
        {"menuShowGroup3", [this] { program_.groupCommands->showGroup(3); }},
        {"menuShowGroup4", [this] { program_.groupCommands->showGroup(4); }},
        {"menuShowGroup5", [this] { program_.groupCommands->showGroup(5); }},
        {"menuShowGroup6", [this] { program_.groupCommands->showGroup(6); }},
        {"menuShowGroup7", [this] { program_.groupCommands->showGroup(7); }},
        {"menuShowGroup8", [this] { program_.groupCommands->showGroup(8); }},
        {"menuShowGroup9", [this] { program_.groupCommands->showGroup(9); }},
        {"menuShowGroup10", [this] { program_.groupCommands->showGroup(10); }},
    };
}

bool MainFrame::featureBuilt(MenuFeature feature)
{
    using enum MenuFeature;
    static const std::set<MenuFeature> built{Frame, Console, Libraries, Scenes, Sequences, ManualBeat, NetworkOutput,
        GroupWindows, Groups, Devices, Trackball, FunctionKeys, Password, Macros, SyncGroups, Stage, Sound, LedPar, Show,
        Surfaces};
    return built.contains(feature);
}

std::vector<std::string> MainFrame::commandKeys() const
{
    std::vector<std::string> keys;
    for (const auto& [key, command] : commands_)
        keys.push_back(key);
    return keys;
}

QAction* MainFrame::addCommand(QWidget* owner, const MenuEntry& entry)
{
    auto* action = new QAction(qtText(entry.germanCaption), owner);
    action->setObjectName(qtText(entry.key));
    action->setVisible(entry.visible);
    action->setCheckable(entry.checkable || !entry.radioGroup.empty());
    action->setChecked(entry.checkedAtStart);
    if (!entry.radioGroup.empty()) {
        auto*& group = radioGroups_[entry.radioGroup];
        if (!group) {
            group = new QActionGroup(this);
            group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        }
        group->addAction(action);
    }
    const auto command = commands_.find(entry.key);
    // Items of windows not built yet stay visible but cannot be chosen.
    action->setEnabled(entry.enabled && command != commands_.end());
    if (command != commands_.end())
        connect(action, &QAction::triggered, this, command->second);
    menuItems_[entry.key] = action;
    return action;
}

void MainFrame::addMenuEntries(QMenu* menu, const std::vector<MenuEntry>& entries)
{
    for (const auto& entry : entries) {
        switch (entry.kind) {
        case MenuEntryKind::Separator:
            menu->addSeparator();
            break;
        case MenuEntryKind::Submenu: {
            auto* submenu = menu->addMenu(qtText(entry.germanCaption));
            submenu->setObjectName(qtText(entry.key));
            submenu->menuAction()->setVisible(entry.visible);
            addMenuEntries(submenu, entry.children);
            break;
        }
        case MenuEntryKind::Command:
            menu->addAction(addCommand(menu, entry));
            break;
        }
    }
}

void MainFrame::createMenus()
{
    commands_ = commands();
    for (const auto& entry : frameMenuBar()) {
        if (entry.kind == MenuEntryKind::Submenu) {
            auto* menu = menuBar()->addMenu(qtText(entry.germanCaption));
            menu->setObjectName(qtText(entry.key));
            addMenuEntries(menu, entry.children);
        } else if (entry.kind == MenuEntryKind::Command) {
            menuBar()->addAction(addCommand(menuBar(), entry));
        }
    }
}

QAction* MainFrame::menuItem(const std::string& key) const
{
    const auto found = menuItems_.find(key);
    return found == menuItems_.end() ? nullptr : found->second;
}

// ---- Languages ---------------------------------------------------------------------------

void MainFrame::setLanguage(Language language)
{
    language_ = language;
    applyLanguage();
}

void MainFrame::applyLanguage()
{
    takeLayoutSnapshot();
    slots_.apply(language_);
    static const std::map<Language, std::string> languageItems = {{Language::German, "menuGerman"},
        {Language::English, "menuEnglish"}, {Language::French, "menuFrench"}, {Language::Spanish, "menuSpanish"}};
    for (const auto& [language, key] : languageItems)
        menuItem(key)->setChecked(language == language_);
    QList<QObject*> roots{menuBar(), statusBar()};
    if (program_.manualBeatPanel)
        roots << program_.manualBeatPanel;
    applyTexts(this, roots, windowAssignments(language_, objectName().toStdString()));
    if (program_.output.menuBlackout())
        menuItem("MenuBO")->setText(text(Slot::BlackoutActivated));
    panel_->setCaptions({text(Slot::Yes), text(Slot::No), text(Slot::Cancel)});
    emit languageChanged(language_);
}

void MainFrame::registerTexts(QWidget* window)
{
    const auto apply = [window](Language language) {
        applyTexts(window, {window}, windowAssignments(language, window->objectName().toStdString()));
    };
    connect(this, &MainFrame::languageChanged, window, apply);
    // A window made after start-up takes the language shown; those made at start take it with
    // the frame's first applyLanguage.
    if (program_.ready)
        apply(language_);
}

// ---- Child windows -----------------------------------------------------------------------

bool ChildWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A value label whose text changed asks its window for a new layout, at every output tick
    // while levels move. A window without a layout places its controls itself: its size hints do
    // not follow its controls, and the sub-window's answer (measuring its elided title) would
    // change nothing.
    if (event->type() == QEvent::LayoutRequest && watched == widget() && !widget()->layout())
        return false;
    return QMdiSubWindow::eventFilter(watched, event);
}

ChildWindow* MainFrame::addChildWindow(QWidget* window)
{
    // A window opens at the size it was built for, and never smaller than its controls need
    // (the child window would otherwise shrink it to its own minimum).
    const QSize opening = window->size().expandedTo(window->sizeHint());
    auto* child = new ChildWindow;
    child->setWidget(window);
    child->setAttribute(Qt::WA_DeleteOnClose, false);
    child->setObjectName(window->objectName() + "Window");
    child->setWindowTitle(window->windowTitle());
    mdi_->addSubWindow(child);
    child->resize(opening.grownBy(child->contentsMargins()));
    return child;
}

void MainFrame::showChildWindow(QWidget* window)
{
    auto* child = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!child)
        return;
    child->showNormal();
    window->show();
    keepInsideArea(child);
    mdi_->setActiveSubWindow(child);
    child->raise();
    // A window without a control that takes the keyboard (a group window without channels) takes
    // it itself; otherwise the keyboard stays in the window below, which comes back to the front
    // as soon as the menu that opened this one gives the keyboard back.
    if (!child->isAncestorOf(QApplication::focusWidget()))
        child->setFocus(Qt::OtherFocusReason);
}

void MainFrame::keepInsideArea(QMdiSubWindow* child)
{
    // Moved, not shrunk: a window larger than the area keeps its top left corner in view.
    const QRect area = mdi_->viewport()->rect();
    QRect placed = child->geometry();
    placed.moveRight(std::min(placed.right(), area.right()));
    placed.moveBottom(std::min(placed.bottom(), area.bottom()));
    placed.moveTopLeft({std::max(placed.left(), 0), std::max(placed.top(), 0)});
    if (placed != child->geometry())
        child->move(placed.topLeft());
}

QList<QMdiSubWindow*> MainFrame::visibleChildren() const
{
    QList<QMdiSubWindow*> visible;
    for (auto* child : mdi_->subWindowList()) {
        if (child->isVisible() && !child->isMinimized())
            visible << child;
    }
    return visible;
}

void MainFrame::tileSideBySide()
{
    tile(Qt::Horizontal);
}

void MainFrame::tileStacked()
{
    tile(Qt::Vertical);
}

namespace {

// A tile is never narrower or lower than this, however many windows are shown.
constexpr QSize kSmallestTile(320, 200);

// The smallest size a window can be worked in: what its layout needs, or, for a window whose
// controls stand at fixed places, the size they are placed for.
QSize usableSize(const QMdiSubWindow* child)
{
    const QWidget* window = child->widget();
    const QSize inner = window->layout() && window->minimumSizeHint().isValid() ? window->minimumSizeHint() : window->sizeHint();
    return inner.grownBy(child->contentsMargins());
}

} // namespace

void MainFrame::tile(Qt::Orientation direction)
{
    // Only the windows shown are arranged: hidden and minimised ones stay as they are.
    const auto children = visibleChildren();
    if (children.isEmpty())
        return;
    const QRect area = mdi_->viewport()->rect();
    const int count = static_cast<int>(children.size());
    const bool sideBySide = direction == Qt::Horizontal;
    QList<QSize> usable;
    for (auto* child : children)
        usable << usableSize(child).expandedTo(kSmallestTile).boundedTo(area.size());
    // Equal tiles, as many side by side (or one above the other) as leave every window usable.
    for (int across = count; across >= 1; --across) {
        const int lines = (count + across - 1) / across;
        const int columns = sideBySide ? across : lines;
        const int rows = sideBySide ? lines : across;
        const QSize cell(area.width() / columns, area.height() / rows);
        bool fits = true;
        for (const QSize& size : usable)
            fits = fits && size.width() <= cell.width() && size.height() <= cell.height();
        if (!fits)
            continue;
        for (int i = 0; i < count; ++i) {
            const int column = sideBySide ? i % columns : i / rows;
            const int row = sideBySide ? i / columns : i % rows;
            children[i]->showNormal();
            children[i]->setGeometry(column * cell.width(), row * cell.height(), cell.width(), cell.height());
        }
        return;
    }
    // Too many for that: each at the size it can be used at, in rows (side by side) or columns
    // (stacked), the last ones over the first where the area ends.
    QPoint at(0, 0);
    int line = 0; // the height of the row, or the width of the column, so far
    for (int i = 0; i < count; ++i) {
        const QSize size = usable[i];
        // A new row (column) only where it still has room; otherwise the row goes on at the edge.
        if (sideBySide && at.x() > 0 && at.x() + size.width() > area.width() &&
            at.y() + line + size.height() <= area.height()) {
            at = {0, at.y() + line};
            line = 0;
        }
        if (!sideBySide && at.y() > 0 && at.y() + size.height() > area.height() &&
            at.x() + line + size.width() <= area.width()) {
            at = {at.x() + line, 0};
            line = 0;
        }
        QRect placed(at, size);
        placed.moveRight(std::min(placed.right(), area.right()));
        placed.moveBottom(std::min(placed.bottom(), area.bottom()));
        children[i]->showNormal();
        children[i]->setGeometry(placed);
        if (sideBySide) {
            at.rx() += size.width();
            line = std::max(line, size.height());
        } else {
            at.ry() += size.height();
            line = std::max(line, size.width());
        }
    }
}

void MainFrame::minimiseAll()
{
    // Hidden windows stay hidden: minimising would show them as icons.
    const auto children = mdi_->subWindowList();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->isVisible())
            (*it)->showMinimized();
    }
}

void MainFrame::showUniverse()
{
    // The view scales its bars: it opens at its own size, or smaller where the area is smaller,
    // so all 510 channels are in sight. It is not brought to the front.
    auto* child = qobject_cast<QMdiSubWindow*>(program_.universe->parentWidget());
    child->showNormal();
    program_.universe->show();
    const QMargins frame = child->contentsMargins();
    const QSize area = mdi_->viewport()->size();
    child->resize(program_.universe->sizeHint().grownBy(frame).boundedTo(area));
    keepInsideArea(child);
}

void MainFrame::zoomConsole(double factor)
{
    auto* window = program_.mainConsole->parentWidget();
    window->resize(static_cast<int>(std::nearbyint(window->width() * factor)),
        static_cast<int>(std::nearbyint(window->height() * factor)));
}

// ---- Zoom --------------------------------------------------------------------------------

void MainFrame::toggleZoom()
{
    zoom_ = !zoom_;
    menuItem("menuZoom")->setChecked(zoom_);
    if (zoom_)
        takeLayoutSnapshot();
}

namespace {
WindowLayout layoutOf(const QWidget* window)
{
    WindowLayout layout{window->width(), window->height(), {}};
    for (auto* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        layout.controls.push_back({control->width(), control->height(), control->x(), control->y()});
    return layout;
}
} // namespace

void MainFrame::takeLayoutSnapshot()
{
    snapshot_.clear();
    for (auto* child : mdi_->subWindowList()) {
        if (QWidget* window = child->widget())
            window->setProperty(kSnapshotIndex, snapshot_.add(layoutOf(window)));
    }
}

void MainFrame::recordLayout(QWidget* window)
{
    const QVariant index = window->property(kSnapshotIndex);
    if (index.isValid() && snapshot_.window(index.toInt()))
        snapshot_.replace(index.toInt(), layoutOf(window));
    else
        window->setProperty(kSnapshotIndex, snapshot_.add(layoutOf(window)));
}

void MainFrame::rescaleWindow(QWidget* window)
{
    if (!zoom_ || !program_.ready)
        return;
    const QVariant index = window->property(kSnapshotIndex);
    const WindowLayout* layout = index.isValid() ? snapshot_.window(index.toInt()) : nullptr;
    if (!layout)
        return;
    const auto scaled = rescaleControls(*layout, window->width(), window->height());
    const auto controls = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const auto count = std::min(scaled.size(), static_cast<std::size_t>(controls.size()));
    for (std::size_t j = 0; j < count; ++j) {
        QWidget* control = controls[static_cast<qsizetype>(j)];
        // A group box keeps its size and place, and so do its controls; so does a trackball
        // area, whose ball stands for levels in pixels.
        if (qobject_cast<QGroupBox*>(control) || control->property(kKeepsPlace).toBool())
            continue;
        const auto& rect = scaled[j];
        if (control->minimumSize() == control->maximumSize()) // a fixed size is scaled too
            control->setFixedSize(rect.width, rect.height);
        control->setGeometry(rect.left, rect.top, rect.width, rect.height);
    }
}

// ---- Commands ----------------------------------------------------------------------------

void MainFrame::chooseDataDirectory()
{
    auto& directories = program_.directories;
    const auto preset = directories.dataDirectoryPreset();
    const QString answer = ask(PromptType::Input, text(Slot::CurrentDirectoryTitle), text(Slot::NewDirectoryPrompt), QString::fromStdString(preset.string()));
    if (answer == kCancelAnswer) {
        directories.data = directories.working;
        directories.previousData = directories.data;
        return;
    }
    if (!directories.chooseDataDirectory(answer.toStdString()))
        showNotice(this, text(Slot::CurrentDirectoryTitle), qtText(extraText(language_, ExtraText::FolderMissing)) + "\n" + answer);
}

void MainFrame::quit()
{
    // The output stops only once the quit is confirmed (see closeEvent).
    close();
}

void MainFrame::startOutputFromMenu()
{
    // Always sends the start command, whether the output ran or not.
    program_.output.start();
    program_.mainConsole->followOutputState();
    program_.mainConsole->redraw();
}

void MainFrame::freezeOutputFromMenu()
{
    program_.output.freeze();
    program_.mainConsole->followOutputState();
    program_.mainConsole->redraw();
}

void MainFrame::toggleMenuBlackout()
{
    const int master = program_.output.toggleMenuBlackout();
    menuItem("MenuBO")->setText(text(program_.output.menuBlackout() ? Slot::BlackoutActivated : Slot::BlackoutCommand));
    program_.mainConsole->moveMaster(master);
}

void MainFrame::useAllChannels()
{
    menuItem("menuChannels510")->setChecked(true);
    setWindowTitle("Corvela   Velmora DMX CONTROL");
    program_.desk.channelRange = kFullChannelRange;
    program_.mainConsole->redraw();
}

void MainFrame::useLowerHalfChannels()
{
    menuItem("menuChannels255")->setChecked(true);
    setWindowTitle("Brevik   Velmora DMX CONTROL");
    program_.desk.channelRange = kReducedChannelRange;
    program_.mainConsole->redraw();
}

void MainFrame::openManual()
{
    const auto& folder = program_.directories.previousData;
    auto manual = folder / manualFile(language_);
    std::error_code error;
    if (!std::filesystem::is_regular_file(manual, error))
        manual = folder / manualFile(Language::English); // French and Spanish read the English one
    if (!std::filesystem::is_regular_file(manual, error))
        return; // a missing manual is not opened
    const QString path = QString::fromStdString(manual.string());
    // xdg-open starts even where nothing can show the page, so the desktop is asked first.
    if (!desktopShowsWebPages() || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        showNotice(this, "Corvela", qtText(extraText(language_, ExtraText::NoBrowserForManual)).arg(path));
}

void MainFrame::showAbout()
{
    showNotice(this, "Corvela", QStringLiteral("Corvela   Velmora DMX CONTROL\n\nVersion 1.50"));
}

// ---- Keys --------------------------------------------------------------------------------

void MainFrame::setFunctionKeyLevel(int level, bool showInStatusBar)
{
    functionKeyBase_ = level * 12;
    if (showInStatusBar)
        panels_[kFunctionKeyLevelPanel]->setText(QStringLiteral("E%1").arg(level));
}

namespace {

// While a text editor has the keyboard, the keys typed into it are its own.
bool keyBelongsToEditor(const QWidget* focus, const QKeyEvent* event)
{
    // Ctrl and Alt keys are never typed text: Ctrl+digit still chooses the function-key level.
    if (!focus || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (focus->property("keepsTypedKeys").toBool())
        return true;
    if (const auto* edit = qobject_cast<const QLineEdit*>(focus))
        return !edit->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(focus))
        return !spin->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(focus))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus))
        return !plain->isReadOnly();
    // A table whose typed key opens the current cell's editor: the key is the editor's first.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(focus)) {
        if (event->text().isEmpty() || !event->text().at(0).isPrint() ||
            !view->editTriggers().testFlag(QAbstractItemView::AnyKeyPressed))
            return false;
        const QModelIndex current = view->currentIndex();
        return current.isValid() && current.flags().testFlag(Qt::ItemIsEditable);
    }
    return false;
}

} // namespace

bool MainFrame::eventFilter(QObject* watched, QEvent* event)
{
    noteSightEvent(watched, event);
    if (event->type() == QEvent::MouseButtonPress && watched == mdi_->viewport()) {
        // Right click on the empty background with Shift, Alt and Ctrl held: the 16-bit window.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto all = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
        if (mouse->button() == Qt::RightButton && (mouse->modifiers() & all) == all)
            showChildWindow(program_.panTilt16);
    }
    if (event->type() == QEvent::KeyPress && !ended_) {
        // The key reaches its widget first; the frame looks at it once, on that first delivery.
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        const bool firstDelivery = focus ? widget == focus : widget && widget->isWindow();
        if (firstDelivery && widget->window() == this && !keyBelongsToEditor(focus, static_cast<QKeyEvent*>(event)))
            dispatchKey(static_cast<QKeyEvent*>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainFrame::dispatchKey(QKeyEvent* event)
{
    if (panel_->isOpen())
        return;
    const int key = event->key();
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    if (event->modifiers().testFlag(Qt::ControlModifier) && digit) {
        // Main keyboard and keypad digits alike.
        setFunctionKeyLevel(key - Qt::Key_0, true);
    } else if (digit && event->modifiers().testFlag(Qt::KeypadModifier) && program_.sceneDesk &&
               program_.sceneDesk->isAncestorOf(QApplication::focusWidget())) {
        // A keypad digit on the scene desk chooses the level without showing it.
        setFunctionKeyLevel(key - Qt::Key_0, false);
    }
    const auto modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier);
    const bool functionKey = key >= Qt::Key_F1 && key <= Qt::Key_F12;
    if (((key == Qt::Key_S && modifiers == Qt::NoModifier) || functionKey) && program_.sceneDesk) {
        showChildWindow(program_.sceneDesk);
        program_.sceneDesk->passKey(key, modifiers);
    }
    if (key == Qt::Key_Q && modifiers == Qt::NoModifier && program_.sequenceCommands)
        program_.sequenceCommands->callSequenceByKey();
    if (key == Qt::Key_M && modifiers == Qt::NoModifier && program_.macroEditor)
        program_.macroEditor->askMacro();
}

// ---- Closing -----------------------------------------------------------------------------

bool MainFrame::confirmClose()
{
    // Work beyond the scenes and tables unsaved: one question about all of it.
    if (program_.showCommands && !program_.showCommands->onlyScenesAndTablesUnsaved()) {
        quitConfirmed_ = program_.showCommands->confirmClose();
        return quitConfirmed_;
    }
    if (!program_.scenes.saved) {
        if (ask(PromptType::YesNoTitled, text(Slot::ConfirmationTitle), text(Slot::UnsavedScenesQuestion)) == "1") {
            program_.sceneCommands->saveScenes(); // the operator closes again afterwards
            return false;
        }
        quitConfirmed_ = true;
    }
    if (!program_.sequenceCommands->confirmTablesSaved())
        return false;
    const QString answer = ask(PromptType::YesNoTitled, text(Slot::ConfirmationTitle), text(Slot::QuitQuestion));
    quitConfirmed_ = answer == "1";
    return quitConfirmed_;
}

void MainFrame::closeEvent(QCloseEvent* event)
{
    if (ended_) {
        event->accept();
        return;
    }
    if (panel_->isOpen() || !confirmClose()) {
        event->ignore();
        return;
    }
    program_.output.setStopFlag(true);
    if (program_.showCommands)
        program_.showCommands->programClosing();
    endProgram();
    event->accept();
}

void MainFrame::endProgram()
{
    ended_ = true;
    program_.ready = false;
    if (program_.manualBeatPanel)
        program_.manualBeatPanel->endBeat();
    program_.output.close();
    program_.mainConsole->followOutputState();
    program_.link.shutdown();
    for (auto* child : mdi_->subWindowList()) {
        if (auto* window = qobject_cast<ChildWindow*>(child))
            window->allowClose();
    }
    mdi_->closeAllSubWindows();
}

} // namespace corvela
