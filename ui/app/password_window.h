#pragma once
// The password lock: the commands that lock the desk and set or remove its password, and the
// small window that stays in front while the desk is locked. Locking only blocks input: output,
// sequences, fades and every timer go on.

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace corvela {

struct Program;
class MainFrame;
class StoredPassword;

class PasswordWindow : public QWidget {
    Q_OBJECT
public:
    explicit PasswordWindow(Program& program);

    bool locked() const { return locked_; }
    QLineEdit* inputLine() const { return input_; }

    // Reads the password from "sndctrl.ini" in the program folder (at start-up); a missing file
    // leaves no password, a damaged one is reported and leaves the password in force.
    void readPassword();
    // Menu commands.
    void lockProgram();
    void changePassword();
    void removePassword();
    // "OK" or Enter: the typed password unlocks the desk when it is the right one.
    void checkTypedPassword();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Rereads the file; true when the password in force came through (a fault was reported
    // when `report` is set).
    bool reread(bool report, bool soundSettingsToo = false);
    void savePassword(const StoredPassword& password);
    void unlock();
    MainFrame& frame() const;

    Program& program_;
    QLineEdit* input_;
    QPushButton* ok_;
    bool locked_ = false;
};

} // namespace corvela
