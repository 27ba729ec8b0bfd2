#pragma once

#include "core/setup_texts.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace corvela::setup {

// The captions of a question's two buttons, in the language of the question.
struct YesNoCaptions {
    QString yes;
    QString no;
};

// Asks the wizard's yes/no questions and shows its messages. The program uses message boxes;
// tests answer without a dialog.
class SetupAsker {
public:
    virtual ~SetupAsker() = default;
    // Returns false only when the answer is "No".
    virtual bool confirm(QWidget* parent, const QString& question, const YesNoCaptions& buttons) = 0;
    virtual void inform(QWidget* parent, const QString& message) = 0;
};

class MessageBoxAsker final : public SetupAsker {
public:
    bool confirm(QWidget* parent, const QString& question, const YesNoCaptions& buttons) override;
    void inform(QWidget* parent, const QString& message) override;
};

// The installer's one window: language page, directory page, copy with progress, menu entry.
class SetupWizard : public QWidget {
    Q_OBJECT

public:
    // sourceFolder: the distribution folder to install from (the folder of the running program).
    // installBases: the folders the drive box offers, the default one first.
    // installedProgram: the program the menu entry starts; empty: the corvela copied with the files.
    SetupWizard(QString sourceFolder, QStringList installBases, SetupAsker& asker,
                QString installedProgram = {}, QWidget* parent = nullptr);

    int installStep() const { return installStep_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class CopyOutcome { Done, Failed, Stopped };

    void createControls();
    void fillInitialState();
    void languageButtonClicked();
    void applyChosenLanguage();
    void driveChosen(int index);
    void folderEdited(const QString& text);
    void exitClicked();
    void nextClicked();
    void backClicked();
    void goBack();
    void installIntoFolder();
    CopyOutcome copyFiles(const QString& installFolder, QString* failure);
    std::optional<QString> createMenuEntry(const QString& installFolder);

    bool languageChosen() const { return languageCode_ != 0; }
    SetupLanguage language() const { return static_cast<SetupLanguage>(languageCode_); }
    QString quitQuestion() const;
    // Asks with the buttons in the chosen language (English before the choice, like the question).
    bool confirm(const QString& question);
    void showInstallButtons(bool shown);

    const QString sourceFolder_;
    const QString installedProgram_;
    const QStringList installBases_;
    SetupAsker& asker_;

    QStringList sourceFiles_;
    int languageCode_ = 0;
    int installStep_ = 0;
    QString installFolder_;
    bool copying_ = false;
    bool stopRequested_ = false;

    QLabel* titleLabel_ = nullptr;
    QGroupBox* languageFrame_ = nullptr;
    std::array<QRadioButton*, 4> languageButtons_{};
    QGroupBox* directoryGroup_ = nullptr;
    QComboBox* driveBox_ = nullptr;
    QLineEdit* folderEdit_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPushButton* exitButton_ = nullptr;
};

}  // namespace corvela::setup
