#pragma once
// The fader membership list: the member channels of one scene, shown by the scene desk.

#include <QWidget>

class QListWidget;

namespace corvela {

struct Program;

class MembershipList : public QWidget {
    Q_OBJECT
public:
    explicit MembershipList(Program& program);

    // Caption and one entry per member channel of the scene; the window is shown.
    void showMembers(int scene);
    void clearMembers();
    // A list that covers the window moves beside it: to its right where the frame has room,
    // else to its left. A list placed clear of the window stays where it is.
    void keepClearOf(const QWidget* window);
    QListWidget* list() const { return list_; }
    // Size and place into the frame's window settings.
    void storeGeometry();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    Program& program_;
    QListWidget* list_;
};

} // namespace corvela
