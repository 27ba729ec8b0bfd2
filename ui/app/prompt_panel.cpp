/*
 * Shows one question at a time inside its parent: a yes/no, titled yes/no, OK/cancel or text-input
 * prompt whose ask call blocks in a nested event loop until a button answers. The current question
 * lives on ask's stack, and current_ points to it. A later ask waits on the closed signal until
 * current_ is cleared. One event filter on the input line and both buttons turns Enter and Escape
 * releases and Alt mnemonics into button clicks, and gives the focus back to the control that had
 * it before. askSecret wraps ask with a password echo and keeps the typed text out of lastAnswer_.
 */
#include "app/prompt_panel.h"

#include "app/hash_mask_style.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QKeySequence>
#include <QPushButton>
#include <QStyle>

namespace corvela {

// It lives on ask's stack for as long as its loop runs; answer writes into it through current_.
struct PromptPanel::Question {
    QString answer;
    QEventLoop loop;
    // The control that had the keyboard before the question; it gets it back afterwards.
    QPointer<QWidget> focusBefore;
};

PromptPanel::PromptPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName("Panel1");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    setFixedSize(391, 236);

    title_ = new QLabel(this);
    title_->setObjectName("PromptTitle");
    title_->setGeometry(5, 5, 381, 30);
    title_->setAlignment(Qt::AlignCenter);
    // Coloured through the palette and made bold alone, so the frame's font reaches it.
    title_->setAutoFillBackground(true);
    QPalette titleColours = title_->palette();
    titleColours.setColor(QPalette::Window, QColor(0, 128, 128));
    titleColours.setColor(QPalette::WindowText, Qt::white);
    title_->setPalette(titleColours);
    QFont boldOnly;
    boldOnly.setBold(true);
    // Only the weight is marked as set, so the family and size still come from the parent's font.
    boldOnly.setResolveMask(QFont::WeightResolved);
    title_->setFont(boldOnly);

    text_ = new QLabel(this);
    text_->setObjectName("PromptText");
    text_->setGeometry(10, 40, 371, 46);
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    text_->setFont(boldOnly);

    icon_ = new QLabel(this);
    icon_->setObjectName("PromptIcon");
    icon_->setGeometry(177, 90, 36, 36);
    // The icon is drawn when the first question shows: most starts ask none.

    inputLine_ = new QLineEdit(this);
    inputLine_->setObjectName("Edit1");
    inputLine_->setGeometry(25, 134, 341, 24);
    maskWithHashes(inputLine_);
    // Key and focus events on the line reach eventFilter: Enter and Escape are taken there on
    // release.
    inputLine_->installEventFilter(this);

    firstButton_ = new QPushButton(this);
    firstButton_->setObjectName("Button1");
    firstButton_->setGeometry(55, 170, 120, 40);
    secondButton_ = new QPushButton(this);
    secondButton_->setObjectName("Button2");
    secondButton_->setGeometry(216, 170, 120, 40);
    connect(firstButton_, &QPushButton::clicked, this, [this] { firstButtonClicked(); });
    connect(secondButton_, &QPushButton::clicked, this, [this] { secondButtonClicked(); });
    // The button with the focus looks like the one Enter answers with.
    for (auto* button : {firstButton_, secondButton_}) {
        button->setAutoDefault(true);
        button->installEventFilter(this);
    }
    // The panel stays hidden until ask shows it.
    hide();
}

QString PromptPanel::ask(PromptType type, const QString& title, const QString& text, const QString& preset)
{
    // One question at a time: a later one waits its turn and never sees another's answer.
    while (current_) {
        QEventLoop wait;
        connect(this, &PromptPanel::closed, &wait, &QEventLoop::quit);
        wait.exec();
    }
    Question question;
    current_ = &question;
    // The panel may be deleted while the nested loop runs; alive then turns null and the answer
    // becomes kCancelAnswer.
    QPointer<PromptPanel> alive(this);
    // Focus already inside the panel is not remembered, so giveFocusBack never returns the focus
    // to the panel itself.
    if (QWidget* focus = QApplication::focusWidget(); focus && !isAncestorOf(focus))
        question.focusBefore = focus;
    // A press of Enter begun before this question must not click a button when it is let go.
    enterPressedOn_ = nullptr;

    title_->setText(title);
    text_->setText(text);
    inputLine_->setText(preset);
    preset_ = preset;
    // Input shows the line; YesNo alone hides the title; both yes/no types put the yes and no
    // captions on the buttons, and the others put "&Ok" and cancel.
    const bool input = type == PromptType::Input;
    inputLine_->setVisible(input);
    title_->setVisible(type != PromptType::YesNo);
    const bool yesNo = type == PromptType::YesNo || type == PromptType::YesNoTitled;
    firstButton_->setText(yesNo ? captions_.yes : QStringLiteral("&Ok"));
    secondButton_->setText(yesNo ? captions_.no : captions_.cancel);
    centreInParent();
    show();
    raise();
    if (input) {
        inputLine_->setFocus();
        inputLine_->selectAll();
    } else {
        firstButton_->setFocus();
    }
    escapePressed_ = false;
    emit opened();
    // The call returns only after answer quits this loop.
    question.loop.exec();
    if (!alive)
        return kCancelAnswer;
    return question.answer;
}

QString PromptPanel::askSecret(const QString& title, const QString& text)
{
    // Waits for a question still open first, so the line is masked for this one only.
    while (current_) {
        QEventLoop wait;
        connect(this, &PromptPanel::closed, &wait, &QEventLoop::quit);
        wait.exec();
    }
    QPointer<PromptPanel> alive(this);
    // secret_ is set before ask, so answer does not copy the typed text into lastAnswer_.
    secret_ = true;
    inputLine_->setEchoMode(QLineEdit::Password);
    const QString typed = ask(PromptType::Input, title, text);
    if (!alive)
        return kCancelAnswer;
    // The typed text is cleared before the echo comes back, so it never shows in plain text.
    inputLine_->clear();
    inputLine_->setEchoMode(QLineEdit::Normal);
    secret_ = false;
    return typed;
}

void PromptPanel::answer(const QString& text)
{
    // A second answer, for example a click after Escape has already answered, is ignored.
    if (!current_)
        return;
    Question* question = current_;
    question->answer = text;
    if (!secret_)
        lastAnswer_ = text;
    // current_ is cleared before closed is emitted, so a waiting ask finds the panel free.
    current_ = nullptr;
    enterPressedOn_ = nullptr;
    giveFocusBack(question->focusBefore);
    hide();
    question->loop.quit();
    emit closed();
}

void PromptPanel::firstButtonClicked()
{
    // Without an input line, the first button answers "1".
    answer(inputLine_->isVisible() ? inputLine_->text() : QStringLiteral("1"));
}

void PromptPanel::secondButtonClicked()
{
    answer(kCancelAnswer);
}

void PromptPanel::giveFocusBack(QWidget* focusBefore)
{
    // Hiding the panel with the focus inside would pass the focus on along the focus chain and
    // bring whichever window comes next to the front; the window that was active stays so.
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return;
    if (focusBefore && focusBefore->isVisible() && focusBefore->isEnabled())
        focusBefore->setFocus(Qt::OtherFocusReason);
    else
        focus->clearFocus();
}

// A button is clicked only when Enter is both pressed and released on it. Auto-repeats are
// swallowed. A release with no matching press, for example after the focus moved from the input
// line, is swallowed without a click.
bool PromptPanel::buttonKeyEvent(QPushButton* button, QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (event->type() == QEvent::KeyPress) {
        if (!event->isAutoRepeat())
            enterPressedOn_ = button;
        return true;
    }
    if (event->isAutoRepeat() || enterPressedOn_ != button)
        return true;
    enterPressedOn_ = nullptr;
    button->click();
    return true;
}

QPushButton* PromptPanel::buttonForMnemonic(const QKeyEvent* event) const
{
    // Only Alt alone counts. Alt+Shift+O, for example, does not match the "&Ok" mnemonic Alt+O.
    const auto modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    if (modifiers != Qt::AltModifier)
        return nullptr;
    const QKeyCombination pressed(Qt::AltModifier, static_cast<Qt::Key>(event->key()));
    for (auto* button : {firstButton_, secondButton_}) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
        if (!mnemonic.isEmpty() && mnemonic[0] == pressed)
            return button;
    }
    return nullptr;
}

bool PromptPanel::questionKeyEvent(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys are handled only while a question is open and only for widgets in the panel's own
    // window.
    if (!current_ || !widget || widget->window() != window())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Taking the override keeps the menu bar from seeing the key; it comes back as a press.
        if (buttonForMnemonic(key)) {
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        if (QPushButton* button = buttonForMnemonic(key)) {
            button->click();
            return true;
        }
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
            escapePressed_ = true;
            // On the input line the press passes on, and the line's own release handling cancels.
            return watched != inputLine_;
        }
        return false;
    }
    // Escape answers no or cancel when it is let go, like Enter; the input line has its own.
    if (event->type() == QEvent::KeyRelease && key->key() == Qt::Key_Escape && !key->isAutoRepeat() &&
        watched != inputLine_ && escapePressed_) {
        escapePressed_ = false;
        secondButton_->click();
        return true;
    }
    return false;
}

bool PromptPanel::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // Mnemonics and Escape are checked first, before the buttons' own Enter handling.
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
        questionKeyEvent(watched, event))
        return true;
    if ((watched == firstButton_ || watched == secondButton_) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return buttonKeyEvent(static_cast<QPushButton*>(watched), static_cast<QKeyEvent*>(event));
    if (watched == inputLine_) {
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The focus moves to the matching button before the answer, so the focus is inside
                // the panel when giveFocusBack runs.
                firstButton_->setFocus();
                firstButtonClicked();
                return true;
            }
            if (key == Qt::Key_Escape) {
                secondButton_->setFocus();
                secondButtonClicked();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // Clicking back into the line starts again from the preset.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Focus from the keyboard or from code keeps the typed text.
            if (reason == Qt::MouseFocusReason)
                inputLine_->setText(preset_);
        }
    }
    return QFrame::eventFilter(watched, event);
}

void PromptPanel::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // The icon is drawn on the first show only; later shows reuse the pixmap.
    if (icon_->pixmap().isNull())
        icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(36, 36));
}

void PromptPanel::centreInParent()
{
    // Only the top is kept at 0 or more. For example, a parent 300 wide gives a left of
    // (300-391)/2 = -45.
    if (auto* area = parentWidget())
        move((area->width() - width()) / 2, std::max(0, (area->height() - height()) / 2));
}

} // namespace corvela
