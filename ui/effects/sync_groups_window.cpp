/*
 * Builds a scrolling window of sync group panels, each holding a SyncGroup (name, member lines,
 * selected row) and showing it as a name label, a member list and an upside-down fader. Moving a
 * fader passes its value to applySyncGroup on the program's desk, and the main console is redrawn
 * when that call returns true. A panel is dragged with the left button; when it is let go, the
 * window either docks it on its canvas or floats it as a tool window, and only docked panels count
 * for placement and canvas size. The window keeps every panel in creation order for saving. A
 * mouse press on the bare canvas opens the menu that creates, arranges, saves and loads groups.
 */
#include "effects/sync_groups_window.h"

#include "app/extra_texts.h"
#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "app/show_commands.h"
#include "app/storable_text.h"
#include "app/texts.h"
#include "console/channel_fader.h"
#include "console/main_console.h"
#include "files/line_text.h"
#include "files/text_file.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace corvela {

namespace {
// Added after the translated prompt text in the question that askChannels asks.
const QString kChannelPromptExample = QStringLiteral("(2-9)//(1,2,15,16)");
// Used only by loadGroups; saveGroups builds its own filter from a translated lead text and the
// same pattern.
const QString kOpenFilter = QStringLiteral("Synchron (*.syc)|*.syc");
} // namespace

// ---- One group -------------------------------------------------------------------------------

SyncGroupPanel::SyncGroupPanel(SyncGroupsWindow& window, int number, QWidget* canvas)
    : QFrame(canvas), window_(window)
{
    // Each widget name carries the group number, so every panel and its children get names of
    // their own.
    setObjectName(QStringLiteral("Synchron%1").arg(number));
    setFrameStyle(QFrame::Box | QFrame::Raised);
    setAutoFillBackground(true);
    // Fixed size; the child geometries below are absolute positions inside it.
    resize(kSyncPanelWidth, kSyncPanelHeight);

    // group_ is still default-constructed here; showLines at the end of the constructor sets the
    // text again from it.
    name_ = new QLabel(QString::fromStdString(group_.name), this);
    name_->setObjectName(QStringLiteral("groupName%1").arg(number));
    name_->setGeometry(15, 15, 121, 21);
    name_->setAlignment(Qt::AlignCenter);
    // The name, list, list viewport and flash button all route their events through eventFilter,
    // which handles double-clicks, keys, right presses and flash keys.
    name_->installEventFilter(this);

    fader_ = new ChannelFader(this);
    fader_->setObjectName(QStringLiteral("syncFader%1").arg(number));
    fader_->setGeometry(160, 25, 46, 286);
    fader_->setPageStep(5);
    fader_->setTickInterval(10);
    // The lambda turns the fader-local point into screen coordinates, which is what openFaderMenu
    // and QMenu::popup expect.
    fader_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fader_, &QSlider::valueChanged, this, &SyncGroupPanel::faderMoved);
    connect(fader_, &QWidget::customContextMenuRequested, this,
        [this](QPoint at) { openFaderMenu(fader_->mapToGlobal(at)); });

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("memberList%1").arg(number));
    list_->setGeometry(10, 40, 131, 250);
    list_->setUniformItemSizes(true);
    list_->installEventFilter(this);
    // Mouse presses on a list widget reach its viewport, not the list, so the viewport needs its
    // own filter for the right-click prompt.
    list_->viewport()->installEventFilter(this);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // A row of -1 (no current row) leaves the stored selection as it was.
        if (row >= 0)
            group_.selected = row;
    });

    // Placeholder shown until faderMoved first runs.
    valueLabel_ = new QLabel(QStringLiteral("000"), this);
    valueLabel_->setObjectName(QStringLiteral("dmval%1").arg(number));
    valueLabel_->setGeometry(170, 10, 21, 16);
    valueLabel_->setAlignment(Qt::AlignCenter);

    flash_ = new QPushButton(QStringLiteral("F"), this);
    flash_->setObjectName(QStringLiteral("flshb%1").arg(number));
    flash_->setGeometry(160, 310, 41, 21);
    flash_->installEventFilter(this);
    // These two handle the mouse; keyboard presses on the button go through eventFilter instead.
    connect(flash_, &QPushButton::pressed, this, &SyncGroupPanel::pressFlash);
    connect(flash_, &QPushButton::released, this, &SyncGroupPanel::releaseFlash);

    setTabOrder(fader_, list_);
    setTabOrder(list_, flash_);
    showLines();
}

int SyncGroupPanel::value() const
{
    // The slider runs the other way from the level, so slider position 55 is level 200 and
    // position 0 is level 255.
    return 255 - fader_->value();
}

void SyncGroupPanel::setValue(int value)
{
    fader_->setValue(255 - value);
}

void SyncGroupPanel::faderMoved()
{
    const int v = value();
    valueLabel_->setText(QString::number(v));
    fader_->setSelection(fader_->value(), 255);
    Program& program = window_.program();
    // The console is redrawn only when applySyncGroup returns true and a main console exists.
    if (applySyncGroup(program.desk, group_, v) && program.mainConsole)
        program.mainConsole->redraw();
}

void SyncGroupPanel::showLines()
{
    // Without the blocker, clear() and setCurrentRow() would fire currentRowChanged and the lambda
    // would overwrite group_.selected during the rebuild.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const std::string& line : group_.lines)
        list_->addItem(QString::fromStdString(line));
    for (int row = 0; row < list_->count(); ++row)
        list_->item(row)->setSizeHint(QSize(list_->width() - 4, 16));
    // A selected value of -1 leaves the list with no current row.
    list_->setCurrentRow(group_.selected);
    name_->setText(QString::fromStdString(group_.name));
}

void SyncGroupPanel::askChannels()
{
    MainFrame& frame = *window_.program().frame;
    // ask waits for an answer, and the panel may be deleted meanwhile; the guard turns to null in
    // that case and the method stops.
    const QPointer<SyncGroupPanel> alive(this);
    const QString answer = frame.ask(PromptType::Input, frame.text(Slot::ChannelAssignmentPrompt),
        frame.text(Slot::ChannelAssignmentPrompt) + kChannelPromptExample);
    // Cancelling leaves the group unchanged.
    if (!alive || answer == kCancelAnswer)
        return;
    const SyncAnswer parsed = parseSyncAnswer(window_.program().desk, answer.toStdString());
    // A typo keeps the list the group had.
    if (parsed.fault == SyncAnswer::Fault::NotANumber) {
        showNotice(this, "Corvela", qtText(extraText(frame.language(), ExtraText::ListEntryNotTaken)));
        return;
    }
    // A channel outside the range also leaves the old list in place.
    if (parsed.fault == SyncAnswer::Fault::OutsideRange) {
        showNotice(this, "Corvela", qtText(extraText(frame.language(), ExtraText::ChannelOutOfRange)));
        return;
    }
    group_.lines = parsed.lines;
    // The new list starts with no row selected.
    group_.selected = -1;
    showLines();
}

void SyncGroupPanel::askName()
{
    MainFrame& frame = *window_.program().frame;
    const QPointer<SyncGroupPanel> alive(this);
    const QString answer = askStorableName(frame, frame.text(Slot::GroupNameTitle),
        frame.text(Slot::GroupNamePrompt), QString::fromStdString(group_.name));
    if (!alive || answer == kCancelAnswer)
        return;
    // The answer goes through storableName before it is stored and shown.
    group_.name = storableName(answer.toStdString());
    name_->setText(QString::fromStdString(group_.name));
}

void SyncGroupPanel::pressFlash()
{
    // The saved value lives on the window and is shared by all panels, so pressing a second flash
    // button while one is held overwrites it.
    window_.savedFlashValue = value();
    // Moving the fader to the top fires faderMoved, which applies full level to the group.
    setValue(255);
}

void SyncGroupPanel::releaseFlash()
{
    // Goes back to the level saved at press; if that equals the current one, no valueChanged fires
    // and nothing is reapplied.
    setValue(window_.savedFlashValue);
}

void SyncGroupPanel::listKey(QKeyEvent* event)
{
    // Insert, digits, Enter/Return and Delete edit group_ and redraw the list; any other key
    // returns here without touching the event.
    const int key = event->key();
    if (key == Qt::Key_Insert)
        syncInsertLine(group_);
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        syncTypeDigit(group_, static_cast<char>('0' + key - Qt::Key_0));
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        syncEnter(window_.program().desk, group_);
    else if (key == Qt::Key_Delete)
        syncDelete(group_);
    else
        return;
    event->accept();
    showLines();
}

void SyncGroupPanel::openFaderMenu(QPoint globalPosition)
{
    Program& program = window_.program();
    // Empty when the list is empty or its first line carries no member number.
    const auto first = group_.lines.empty() ? std::nullopt : syncMemberNumber(group_.lines.front());
    // Only a group whose first member is a channel gets a menu; otherwise the console is just
    // redrawn.
    if (!first || !isChannel(*first)) {
        if (program.mainConsole)
            program.mainConsole->redraw();
        return;
    }
    // A menu left over from an earlier right-click is deleted later; faderMenu_ is a QPointer, so
    // it reads null once that menu is gone.
    if (faderMenu_)
        faderMenu_->deleteLater();
    faderMenu_ = new QMenu(this);
    faderMenu_->setObjectName("FaderPopup");
    // The first entry shows the fader's tooltip text and has no action connected.
    faderMenu_->addAction(fader_->toolTip());
    faderMenu_->addSeparator();
    const auto channel = static_cast<std::size_t>(*first);
    // Lists the named values of the first member's channel and stops at the first blank name.
    for (const NamedValue& named : program.desk.namedValues[channel]) {
        const QString name = QString::fromStdString(named.name);
        if (name.trimmed().isEmpty())
            break;
        QAction* item = faderMenu_->addAction(name);
        // Each entry captures its own value, and choosing it moves the fader, which applies that
        // value through faderMoved.
        connect(item, &QAction::triggered, this, [this, value = named.value] { setValue(value); });
    }
    faderMenu_->popup(globalPosition);
}

bool SyncGroupPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == name_ && event->type() == QEvent::MouseButtonDblClick) {
        askName();
        // Returning true keeps the double-click from reaching the label.
        return true;
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        listKey(key);
        // Reports the key as handled according to the accepted flag it carries after listKey.
        return key->isAccepted();
    }
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        askChannels();
        return true;
    }
    if (watched == flash_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        // A held key repeats its press: only the first one keeps the fader's place.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat())
            return true;
        if (event->type() == QEvent::KeyPress)
            pressFlash();
        else
            releaseFlash();
        return true;
    }
    // Every other event goes on to the watched object as usual.
    return QFrame::eventFilter(watched, event);
}

void SyncGroupPanel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    // grab_ is the press point inside the panel; moves, floatAt and dockAt subtract it so the same
    // spot stays under the cursor.
    grab_ = event->position().toPoint();
    dragging_ = true;
}

void SyncGroupPanel::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    // With grab_ (20,30) and the cursor at (500,400) on screen, the panel's top-left goes to
    // (480,370).
    const QPoint global = event->globalPosition().toPoint() - grab_;
    // A floating panel is top-level and is placed in screen coordinates; a docked one needs its
    // parent's coordinates.
    move(floating() ? global : parentWidget()->mapFromGlobal(global));
}

void SyncGroupPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    // The window decides from the release point whether the panel docks or floats.
    window_.panelDropped(this, event->globalPosition().toPoint());
}

void SyncGroupPanel::floatAt(QPoint globalPosition)
{
    // Reparenting hides a widget, hence the show(); Qt::Tool makes the panel a top-level tool
    // window of the sync window.
    setParent(&window_, Qt::Tool);
    move(globalPosition - grab_);
    show();
}

void SyncGroupPanel::dockAt(QPoint canvasPosition)
{
    setParent(window_.canvas(), Qt::Widget);
    const QPoint place = canvasPosition - grab_;
    // Clamped at zero so the panel cannot land partly above or left of the canvas; a drop at
    // (5,10) with grab_ (20,30) places it at (0,0).
    move(std::max(0, place.x()), std::max(0, place.y()));
    show();
}

// ---- The window ------------------------------------------------------------------------------

SyncGroupsWindow::SyncGroupsWindow(Program& program) : program_(program)
{
    setObjectName("SyncWin");
    setWindowTitle("Synchrongruppen");
    // Not resized by the scroll area; fitCanvas sets its size after each change to the docked
    // panels.
    canvas_ = new QWidget;
    canvas_->setObjectName("syncCanvas");
    // Lets eventFilter open the menu on presses on the canvas.
    canvas_->installEventFilter(this);
    setWidget(canvas_);
    setWidgetResizable(false);
    fitCanvas();

    menu_ = new QMenu(this);
    menu_->setObjectName("syncmen");
    // Creates a named menu action and connects it to the given lambda.
    auto item = [this](const char* name, const QString& text, auto action) {
        QAction* made = menu_->addAction(text);
        made->setObjectName(name);
        connect(made, &QAction::triggered, this, action);
    };
    item("menuNewSyncGroup", "&Neue Synchrongruppe", [this] { createGroup(); });
    item("menuArrangeSyncGroups", "Synchrongruppen nebeneinander &anordnen", [this] { arrangeGroups(); });
    item("menuSaveSyncGroups", "Sychrongruppen &speichern", [this] { saveGroups(); });
    item("menuLoadSyncGroups", "Sychrongruppen &laden", [this] { loadGroups(); });
    resize(sizeHint());
}

std::vector<SyncGroupPanel*> SyncGroupsWindow::dockedPanels() const
{
    std::vector<SyncGroupPanel*> docked;
    for (const auto& panel : panels_)
        if (panel && !panel->floating())
            docked.push_back(panel);
    return docked;
}

void SyncGroupsWindow::fitCanvas()
{
    // Starting from a 1×1 rectangle keeps the canvas from being sized to nothing when no panel is
    // docked.
    QRect used(0, 0, 1, 1);
    for (SyncGroupPanel* panel : dockedPanels())
        used = used.united(panel->geometry());
    // The canvas covers at least the viewport, so a press anywhere in the visible area still
    // reaches the canvas menu; a panel at x 700 with width 200 has right() 899 and needs width
    // 900.
    canvas_->resize(std::max(used.right() + 1, viewport()->width()), std::max(used.bottom() + 1, viewport()->height()));
}

SyncGroupPanel* SyncGroupsWindow::createGroup()
{
    // The counter only numbers object names; replaceGroups resets it.
    ++groupCounter_;
    auto* panel = new SyncGroupPanel(*this, groupCounter_, canvas_);
    panels_.emplace_back(panel);
    // The new panel already sits on the canvas, so the count passed includes it.
    nextPlace_ = nextSyncPanelPlace(static_cast<int>(dockedPanels().size()), nextPlace_);
    panel->move(nextPlace_.left, nextPlace_.top);
    panel->show();
    fitCanvas();
    return panel;
}

void SyncGroupsWindow::arrangeGroups()
{
    const auto docked = dockedPanels();
    for (std::size_t index = 0; index < docked.size(); ++index) {
        const ControlPlace place = arrangedSyncPanelPlace(static_cast<int>(index));
        docked[index]->move(place.left, place.top);
    }
    // The next group continues the pattern.
    nextPlace_ = docked.empty() ? ControlPlace{} : arrangedSyncPanelPlace(static_cast<int>(docked.size()) - 1);
    fitCanvas();
}

void SyncGroupsWindow::panelDropped(SyncGroupPanel* panel, QPoint globalPosition)
{
    // The viewport's rectangle in screen coordinates; a drop inside it docks only while the window
    // is visible.
    const QRect area(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size());
    if (isVisible() && area.contains(globalPosition))
        panel->dockAt(canvas_->mapFromGlobal(globalPosition));
    else
        panel->floatAt(globalPosition);
    fitCanvas();
}

void SyncGroupsWindow::saveGroups()
{
    MainFrame& frame = *program_.frame;
    const QString chosen = chooseFile(&frame, fileRequest(true, program_.directories.data,
        frame.text(Slot::SyncGroupSaveFilterLead) + QStringLiteral("(*.syc)|*.syc"), "syc"));
    if (chosen.isEmpty())
        return;
    // Floating groups are groups too: every one is saved, in the order they were made.
    std::vector<SyncGroup> groups;
    for (const auto& panel : panels_)
        if (panel)
            groups.push_back(panel->group());
    try {
        writeSyncFile(chosen.toStdString(), groups);
        // Runs only when the write did not throw.
        showPartSaved(program_, ShowPartKind::SyncGroups);
    } catch (const FileError& error) {
        showNotice(&frame, "Corvela", frame.describe(error));
    }
}

void SyncGroupsWindow::replaceGroups(std::vector<SyncGroup> groups)
{
    for (const auto& panel : panels_)
        delete panel.data();
    panels_.clear();
    // The numbering and placement of the new panels start over.
    groupCounter_ = 0;
    nextPlace_ = {};
    for (SyncGroup& group : groups) {
        SyncGroupPanel* panel = createGroup();
        panel->group() = std::move(group);
        // The group is set after createGroup, so showLines is needed to show its lines and name.
        panel->showLines();
    }
    arrangeGroups();
}

void SyncGroupsWindow::loadGroups()
{
    MainFrame& frame = *program_.frame;
    const QString chosen = chooseFile(&frame, fileRequest(false, program_.directories.data, kOpenFilter, "syc"));
    if (chosen.isEmpty())
        return;
    std::vector<SyncGroup> groups;
    try {
        // When reading fails, the present groups stay untouched.
        groups = readSyncFile(chosen.toStdString());
    } catch (const FileError& error) {
        showNotice(&frame, "Corvela", frame.describe(error));
        return;
    }
    // Unlike replaceGroups, loaded groups are added to the present ones and not arranged.
    for (SyncGroup& group : groups) {
        SyncGroupPanel* panel = createGroup();
        panel->group() = std::move(group);
        panel->showLines();
    }
}

bool SyncGroupsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == canvas_ && event->type() == QEvent::MouseButtonPress) {
        // Any button pressed on the bare canvas opens the group menu at the cursor.
        menu_->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace corvela
