#pragma once
// The frame's commands for the ten group windows: showing them, saving them together in a group
// file, and loading chosen groups from one (the selection window "LG" chooses them).

#include "devices/group_files.h"

#include <QWidget>

#include <array>

class QCheckBox;

namespace corvela {

struct Program;

// "LG": which groups the next load takes. The choice is kept between loads.
class GroupSelection : public QWidget {
    Q_OBJECT
public:
    explicit GroupSelection(Program& program);
    const GroupChoice& choice() const { return choice_; }
    QCheckBox* box(int group) const { return boxes_[static_cast<std::size_t>(group - 1)]; }
    void chooseAll(bool chosen);

private:
    void takeBoxes();

    Program& program_;
    std::array<QCheckBox*, kGroupCount> boxes_{};
    GroupChoice choice_{};
};

class GroupCommands : public QObject {
    Q_OBJECT
public:
    explicit GroupCommands(Program& program);

    // Shows group window 1..10 in front, in normal size.
    void showGroup(int group);
    void saveGroups();
    void showSelection();
    // Asks for a group file and loads the chosen groups from it.
    void loadChosenGroups();
    // Applies a group file read whole; the windows follow.
    void applyGroups(const GroupFileContent& content, const GroupChoice& chosen);

private:
    Program& program_;
};

} // namespace corvela
