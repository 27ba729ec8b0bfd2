#include "app/prompt_panel.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace corvela {

struct PromptPanel::Question {
    QString answer;
    QEventLoop loop;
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
    title_->setAutoFillBackground(true);
    title_->setStyleSheet("background-color: teal; color: white; font-weight: bold;");

    text_ = new QLabel(this);
    text_->setObjectName("PromptText");
    text_->setGeometry(10, 40, 371, 46);
    text_->setAlignment(Qt::AlignCenter);
    text_->setWordWrap(true);
    QFont bold = text_->font();
    bold.setBold(true);
    text_->setFont(bold);

    icon_ = new QLabel(this);
    icon_->setObjectName("PromptIcon");
    icon_->setGeometry(177, 90, 36, 36);
    icon_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(36, 36));

    edit1_ = new QLineEdit(this);
    edit1_->setObjectName("Edit1");
    edit1_->setGeometry(25, 134, 341, 24);
    edit1_->installEventFilter(this);

    button1_ = new QPushButton(this);
    button1_->setObjectName("Button1");
    button1_->setGeometry(55, 170, 120, 40);
    button2_ = new QPushButton(this);
    button2_->setObjectName("Button2");
    button2_->setGeometry(216, 170, 120, 40);
    connect(button1_, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(button2_, &QPushButton::clicked, this, [this] { Button2Click(); });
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
    QPointer<PromptPanel> alive(this);

    title_->setText(title);
    text_->setText(text);
    edit1_->setText(preset);
    preset_ = preset;
    const bool input = type == PromptType::Input;
    edit1_->setVisible(input);
    title_->setVisible(type != PromptType::YesNo);
    const bool yesNo = type == PromptType::YesNo || type == PromptType::YesNoTitled;
    button1_->setText(yesNo ? captions_.yes : QStringLiteral("&Ok"));
    button2_->setText(yesNo ? captions_.no : captions_.cancel);
    centreInParent();
    show();
    raise();
    if (input) {
        edit1_->setFocus();
        edit1_->selectAll();
    } else {
        button1_->setFocus();
    }
    emit opened();
    question.loop.exec();
    if (!alive)
        return kCancelAnswer;
    return question.answer;
}

void PromptPanel::answer(const QString& text)
{
    if (!current_)
        return;
    Question* question = current_;
    question->answer = text;
    lastAnswer_ = text;
    current_ = nullptr;
    hide();
    question->loop.quit();
    emit closed();
}

void PromptPanel::Button1Click()
{
    answer(edit1_->isVisible() ? edit1_->text() : QStringLiteral("1"));
}

void PromptPanel::Button2Click()
{
    answer(kCancelAnswer);
}

bool PromptPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit1_) {
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                button1_->setFocus();
                Button1Click();
                return true;
            }
            if (key == Qt::Key_Escape) {
                button2_->setFocus();
                Button2Click();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // Clicking back into the line starts again from the preset.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::MouseFocusReason)
                edit1_->setText(preset_);
        }
    }
    return QFrame::eventFilter(watched, event);
}

void PromptPanel::centreInParent()
{
    if (auto* area = parentWidget())
        move((area->width() - width()) / 2, std::max(0, (area->height() - height()) / 2));
}

} // namespace corvela
