#pragma once
// The panel through which the desk asks a yes/no question, a confirmation or a typed value.
// It waits in a local event loop, so output ticks and fades go on while a question is open.

#include <QFrame>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QKeyEvent;
class QPushButton;

namespace corvela {

enum class PromptType { YesNo = 1, YesNoTitled = 2, OkCancel = 3, Input = 4 };

inline const QString kCancelAnswer = QStringLiteral("-1");

class PromptPanel : public QFrame {
    Q_OBJECT
public:
    // Captions of the buttons and the default title, from the current language.
    struct Captions {
        QString yes = QStringLiteral("&Ja");
        QString no = QStringLiteral("&Nein");
        QString cancel = QStringLiteral("&Abbrechen");
    };

    explicit PromptPanel(QWidget* parent);

    // Shows the question and waits for its answer: "1" or the typed text, "-1" for no/cancel.
    // A question asked while another is open waits until that one is answered.
    QString ask(PromptType type, const QString& title, const QString& text, const QString& preset = {});
    // A typed secret: the line shows "#" for every character, and the answer is not kept as the
    // last answer nor left in the line.
    QString askSecret(const QString& title, const QString& text);

    bool isOpen() const { return current_ != nullptr; }
    void setCaptions(const Captions& captions) { captions_ = captions; }
    const QString& lastAnswer() const { return lastAnswer_; }

    QPushButton* firstButton() const { return firstButton_; }
    QPushButton* secondButton() const { return secondButton_; }
    QLineEdit* inputLine() const { return inputLine_; }

signals:
    void opened();
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Question;
    void firstButtonClicked();
    bool buttonKeyEvent(QPushButton* button, QKeyEvent* event);
    bool questionKeyEvent(QObject* watched, QEvent* event);
    QPushButton* buttonForMnemonic(const QKeyEvent* event) const;
    void secondButtonClicked();
    void answer(const QString& text);
    void giveFocusBack(QWidget* focusBefore);
    void centreInParent();

    QLabel* title_;
    QLabel* text_;
    QLabel* icon_;
    QLineEdit* inputLine_;
    QPushButton* firstButton_;
    QPushButton* secondButton_;
    Captions captions_;
    QString preset_;
    QString lastAnswer_;
    Question* current_ = nullptr;
    bool secret_ = false;
    // Enter answers when it is released over the button that saw it pressed, so the release
    // of a key that answered one question never answers the next one.
    QPushButton* enterPressedOn_ = nullptr;
    bool escapePressed_ = false;
};

} // namespace corvela
