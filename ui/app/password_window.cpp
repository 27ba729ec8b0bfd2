/*
 * Keeps the program locked behind a small password window and lets the operator change or delete
 * the stored password. Locking asks for confirmation, disables the frame and shows the window on
 * top, centred over the frame. Each typed password is checked against the password file, read
 * again first, and only a right one while locked closes the window and enables the frame. Saving
 * goes through the sound control, so a changed or deleted password is written together with the
 * desk's sound settings. File faults are told in a notice in the frame's language, or kept silent
 * where a check only needs whatever password is in force.
 */
#include "app/password_window.h"

#include "app/extra_texts.h"
#include "app/hash_mask_style.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "files/text_file.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace corvela {

PasswordWindow::PasswordWindow(Program& program) : QWidget(nullptr), program_(program)
{
    setObjectName("PasswortM");
    setWindowTitle("Passwort-Manager");
    // Above every other window and without title-bar buttons: only the right password closes it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFixedSize(282, 82);
    auto* label = new QLabel("Passwort:", this);
    label->setObjectName("passwordLabel");
    QFont large("Tahoma");
    large.setPixelSize(32);
    label->setFont(large);
    label->setGeometry(8, 8, 165, 40);
    input_ = new QLineEdit(this);
    input_->setObjectName("Edit1");
    input_->setGeometry(8, 53, 265, 21);
    input_->setEchoMode(QLineEdit::Password);
    maskWithHashes(input_);
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("Button1");
    ok_->setGeometry(176, 16, 97, 31);
    // The button and the Return key both run the same check.
    connect(ok_, &QPushButton::clicked, this, [this] { checkTypedPassword(); });
    connect(input_, &QLineEdit::returnPressed, this, [this] { checkTypedPassword(); });
}

MainFrame& PasswordWindow::frame() const
{
    return *program_.frame;
}

// Returns false after a FileError, whether or not it was reported; the callers shown here do not
// look at the result.
bool PasswordWindow::reread(bool report, bool soundSettingsToo)
{
    try {
        // Only the start reads the sound settings: later, the operator's unsaved ones stay.
        if (soundSettingsToo)
            program_.soundControl.reload();
        else
            program_.soundControl.reloadPassword();
        return true;
    } catch (const FileError& error) {
        if (report)
            showNotice(program_.frame, "Corvela",
                QString::fromStdString(extraText(frame().language(), ExtraText::PasswordFileNotRead)) + "\n" +
                    frame().describe(error));
        return false;
    }
}

void PasswordWindow::readPassword()
{
    // At start the sound settings are read too, and any failure is reported.
    reread(true, true);
}

void PasswordWindow::checkTypedPassword()
{
    // The file is read again, as it may have been changed; a missing or damaged one leaves the
    // password in force, so the operator is never locked out.
    reread(false);
    const bool right = program_.soundControl.password.opens(input_->text().toStdString());
    // The field is emptied after every try, right or wrong.
    input_->clear();
    // A right password typed while the program is not locked does nothing.
    if (right && locked_)
        unlock();
}

void PasswordWindow::lockProgram()
{
    // Only the answer "1" locks; any other answer leaves the program as it is.
    if (frame().ask(PromptType::YesNoTitled, frame().text(Slot::ConfirmationTitle), frame().text(Slot::ProtectProgramQuestion)) != "1")
        return;
    reread(false);
    input_->clear();
    locked_ = true;
    frame().setEnabled(false);
    const QRect area = frame().geometry();
    // QRect::center rounds down: for the 282 × 82 window it is (140, 40), so a frame centred at
    // (500, 400) puts the window's corner at (360, 360).
    move(area.center() - rect().center());
    show();
    raise();
    activateWindow();
    input_->setFocus();
}

void PasswordWindow::unlock()
{
    locked_ = false;
    hide();
    // The frame is enabled again and activated, so input goes back to it.
    frame().setEnabled(true);
    frame().activateWindow();
}

void PasswordWindow::closeEvent(QCloseEvent* event)
{
    // While locked, a close request is refused, so only unlock can hide the window.
    if (locked_)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void PasswordWindow::savePassword(const StoredPassword& password)
{
    // The password is read again; the file is written with the sound settings the desk has.
    reread(true);
    try {
        program_.soundControl.save(password);
    } catch (const FileError& error) {
        showNotice(program_.frame, "Corvela",
            QString::fromStdString(extraText(frame().language(), ExtraText::PasswordNotSaved)) + "\n" + frame().describe(error));
    }
}

void PasswordWindow::changePassword()
{
    reread(true);
    // Only a hashed stored password has to be typed before a new one is asked for.
    if (program_.soundControl.password.kind() == StoredPassword::Kind::Hashed) {
        const QString old = frame().askSecret(frame().text(Slot::OldPasswordTitle), frame().text(Slot::PasswordPrompt));
        // A cancel or a wrong old password ends the change without a word.
        if (old == kCancelAnswer || !program_.soundControl.password.opens(old.toStdString()))
            return;
    }
    const QString typed = frame().askSecret(frame().text(Slot::NewPasswordTitle), frame().text(Slot::PasswordPrompt));
    if (typed == kCancelAnswer)
        return;
    // A reserved password is refused with a notice, and nothing is written.
    if (isReservedPassword(typed.toStdString())) {
        showNotice(program_.frame, "Corvela", QString::fromStdString(extraText(frame().language(), ExtraText::PasswordReserved)));
        return;
    }
    savePassword(StoredPassword::choose(typed.toStdString()));
}

void PasswordWindow::removePassword()
{
    showNotice(program_.frame, "Corvela", frame().language() == Language::German ? "Passwort löschen" : "Delete password");
    if (frame().ask(PromptType::YesNoTitled, frame().text(Slot::ConfirmationTitle), frame().text(Slot::DeletePasswordQuestion)) != "1")
        return;
    // A default StoredPassword is written in place of the old one.
    savePassword(StoredPassword{});
}

} // namespace corvela
