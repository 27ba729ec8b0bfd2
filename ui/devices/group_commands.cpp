/*
 * Provides the frame's group commands and the "LG" window that picks which groups a load takes.
 * GroupSelection recopies choice_ from its check boxes after each click or select-all, and its Ok
 * button calls GroupCommands::loadChosenGroups. That reads the chosen file and passes it with the
 * choice to applyGroups, which writes it into program_.groups and the desk, then updates each
 * group window, its menu caption and its place.
 */
#include "devices/group_commands.h"

#include "app/extra_texts.h"
#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "app/show_commands.h"
#include "app/texts.h"
#include "app/window_placement.h"
#include "console/main_console.h"
#include "devices/group_window.h"
#include "files/text_file.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QMdiSubWindow>
#include <QPushButton>

namespace corvela {

GroupSelection::GroupSelection(Program& program) : program_(program)
{
    setObjectName("grp_wahl");
    setWindowTitle("LG");
    auto* layout = new QGridLayout(this);
    // Five boxes per column: groups 1..5 in column 0, 6..10 in column 1; e.g. group 7 lands at row
    // (7-1)%5 = 1, column (7-1)/5 = 1.
    for (int group = 1; group <= kGroupCount; ++group) {
        // The captions of the group windows' menu items as the program starts.
        auto* box = new QCheckBox(group < 10 ? QStringLiteral("G&%1").arg(group) : QStringLiteral("G1&0"), this);
        box->setObjectName(QStringLiteral("wgrp%1").arg(group));
        // choice_ is recopied from all the boxes after each click.
        connect(box, &QCheckBox::clicked, this, [this] { takeBoxes(); });
        layout->addWidget(box, (group - 1) % 5, (group - 1) / 5);
        boxes_[static_cast<std::size_t>(group - 1)] = box;
    }
    auto* all = new QPushButton("&Alle auswählen", this);
    all->setObjectName("alle");
    connect(all, &QPushButton::clicked, this, [this] { chooseAll(true); });
    auto* none = new QPushButton("&Keine auswählen", this);
    none->setObjectName("keine");
    connect(none, &QPushButton::clicked, this, [this] { chooseAll(false); });
    auto* ok = new QPushButton("&Ok", this);
    ok->setObjectName("ladgrp_ok");
    connect(ok, &QPushButton::clicked, this, [this] { program_.groupCommands->loadChosenGroups(); });
    // The buttons sit in rows 5 and 6, below the five box rows.
    layout->addWidget(all, 5, 0);
    layout->addWidget(none, 5, 1);
    layout->addWidget(ok, 6, 0, 1, 2);
}

void GroupSelection::takeBoxes()
{
    for (std::size_t group = 0; group < boxes_.size(); ++group)
        choice_[group] = boxes_[group]->isChecked();
}

void GroupSelection::chooseAll(bool chosen)
{
    // setChecked does not emit clicked, so takeBoxes is called here.
    for (auto* box : boxes_)
        box->setChecked(chosen);
    takeBoxes();
}

GroupCommands::GroupCommands(Program& program) : QObject(program.frame), program_(program)
{
    setObjectName("GroupCommands");
}

void GroupCommands::showGroup(int group)
{
    // Group numbers outside 1..kGroupCount are ignored; group 1 is index 0.
    if (group < 1 || group > kGroupCount)
        return;
    program_.frame->showChildWindow(program_.groupWindows[static_cast<std::size_t>(group - 1)]);
}

void GroupCommands::saveGroups()
{
    auto& frame = *program_.frame;
    // keepPlace runs on every group window before the file is chosen and written.
    for (auto* window : program_.groupWindows)
        window->keepPlace();
    const FileDialogRequest request =
        fileRequest(true, program_.directories.data, frame.text(Slot::GroupSaveFilter), "gpf");
    const QString path = chooseFile(&frame, request);
    // An empty path writes nothing.
    if (path.isEmpty())
        return;
    try {
        writeGroupFile(path.toStdString(), program_.groups, program_.desk);
        showPartSaved(program_, ShowPartKind::Groups);
    } catch (const FileError& error) {
        showNotice(&frame, "Corvela", frame.describe(error));
    }
}

void GroupCommands::showSelection()
{
    program_.frame->showChildWindow(program_.groupSelection);
}

void GroupCommands::loadChosenGroups()
{
    auto& frame = *program_.frame;
    const FileDialogRequest request =
        fileRequest(false, program_.directories.data, frame.text(Slot::GroupOpenFilter), "gpf");
    const ChosenFile chosen = chooseFileAndFilter(&frame, request);
    if (chosen.path.isEmpty())
        return;
    // The selection subwindow is hidden once a file is picked; choice_ stays for the next load.
    program_.groupSelection->parentWidget()->hide();
    // The layout follows the filter picked, not the file's extension.
    const GroupFileKind kind = chosen.filter == 1 ? GroupFileKind::Older : GroupFileKind::Current;
    try {
        // A FileError from reading or applying shows the GroupsNotLoaded text with its
        // description.
        applyGroups(readGroupFile(chosen.path.toStdString(), kind), program_.groupSelection->choice());
        showPartSaved(program_, ShowPartKind::Groups);
    } catch (const FileError& error) {
        showNotice(&frame, "Corvela",
            qtText(extraText(frame.language(), ExtraText::GroupsNotLoaded)) + "\n" + frame.describe(error));
    }
}

void GroupCommands::applyGroups(const GroupFileContent& content, const GroupChoice& chosen)
{
    auto& frame = *program_.frame;
    applyGroupFile(program_.groups, program_.desk, content, chosen);
    // Menu captions are renamed only for groups the file holds; a group with no channels is not
    // shown by this loop.
    for (std::size_t index = 0; index < program_.groupWindows.size(); ++index) {
        GroupWindow* window = program_.groupWindows[index];
        const GroupSetup& setup = program_.groups[index];
        window->applySetup();
        if (index < content.groups.size())
            frame.menuItem("menuShowGroup" + std::to_string(index + 1))->setText(QString::fromStdString(setup.name));
        if (setup.channels.empty())
            continue;
        // A group with channels is shown, where the file put it for a chosen group.
        showGroup(static_cast<int>(index + 1));
        const auto& place = setup.place;
        // The file's place applies to a chosen group the file holds with a positive size; a 0x0
        // place leaves the window where showGroup put it.
        if (index < content.groups.size() && chosen[index] && place.width > 0 && place.height > 0) {
            window->parentWidget()->setGeometry(place.left, place.top, place.width, place.height);
            showInState(window, place.state); // the file's state code: maximised, minimised or normal
        }
    }
    program_.mainConsole->redraw();
}

} // namespace corvela
