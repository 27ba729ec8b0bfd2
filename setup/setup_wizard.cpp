/*
 * Implements the installer as one fixed-size window whose pages are shown and hidden rather than
 * swapped: first the language frame, then the install-folder group. Next, Back and Exit move
 * between them through the counter installStep_. Next on the folder page runs installIntoFolder,
 * which validates and creates the folder, runs the install steps with a progress bar, removes the
 * folder after a failure or stop, and offers a menu entry. All questions and notices go through
 * the given SetupAsker. copying_ and stopRequested_ let Exit or closing the window interrupt the
 * copy between steps.
 */
#include "setup_wizard.h"

#include "core/desktop_entry.h"
#include "core/install_folder.h"
#include "core/install_steps.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadialGradient>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvela::setup {

namespace {

// The window is fixed to this client size, and every control is placed at absolute coordinates
// inside it.
constexpr int kClientWidth = 704;
constexpr int kClientHeight = 595;
constexpr int kTitleTop = 56;

QFont windowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    return font;
}

QFont titleFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("DejaVu Serif")});
    font.setPixelSize(24);
    return font;
}

// A small spotlight, drawn rather than shipped.
QIcon spotlightIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient light(16, 16, 15);
    light.setColorAt(0.0, QColor(255, 255, 210));
    light.setColorAt(0.6, QColor(0, 220, 255));
    light.setColorAt(1.0, QColor(0, 40, 90));
    painter.setBrush(light);
    painter.setPen(QPen(QColor(10, 20, 40), 2));
    painter.drawEllipse(QRectF(2, 2, 28, 28));
    return QIcon(pixmap);
}

// Builds the sentence added to failure and stop notices. A failed removal asks the user to delete
// the folder, because a later install refuses a path that already exists.
QString removalReport(const QString& folder, const std::optional<QString>& removalFailure) {
    if (removalFailure) {
        return QStringLiteral("The unfinished install folder %1 could not be removed completely "
                              "(%2). Please remove it before installing again.")
            .arg(folder, *removalFailure);
    }
    return QStringLiteral("The unfinished install folder %1 was removed.").arg(folder);
}

}  // namespace

// Only an explicit No result declines; any other result of exec() counts as yes.
bool MessageBoxAsker::confirm(QWidget* parent, const QString& question,
                              const YesNoCaptions& buttons) {
    QMessageBox box(QMessageBox::Question, kWindowCaption.toString(), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // Qt's own captions follow the desktop's language, not the one chosen in the tool.
    box.button(QMessageBox::Yes)->setText(buttons.yes);
    box.button(QMessageBox::No)->setText(buttons.no);
    return box.exec() != QMessageBox::No;
}

void MessageBoxAsker::inform(QWidget* parent, const QString& message) {
    QMessageBox::information(parent, kWindowCaption.toString(), message);
}

// asker_ is a reference, so the asker must outlive the wizard. Controls are built first because
// fillInitialState writes into the drive box and the folder edit.
SetupWizard::SetupWizard(QString sourceFolder, QStringList installBases, SetupAsker& asker,
                         QString installedProgram, QWidget* parent)
    : QWidget(parent),
      sourceFolder_(std::move(sourceFolder)),
      installedProgram_(std::move(installedProgram)),
      installBases_(std::move(installBases)),
      asker_(asker) {
    setObjectName(QStringLiteral("SetupWizard"));
    createControls();
    fillInitialState();
}

void SetupWizard::createControls() {
    setWindowTitle(kWindowCaption.toString());
    setWindowIcon(spotlightIcon());
    setFont(windowFont());
    setFixedSize(kClientWidth, kClientHeight);

    titleLabel_ = new QLabel(kInitialTitle.toString(), this);
    titleLabel_->setObjectName(QStringLiteral("TitleLabel"));
    titleLabel_->setGeometry(142, kTitleTop, 419, 27);
    titleLabel_->setFont(titleFont());
    QPalette titlePalette = titleLabel_->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(0, 255, 255));
    titleLabel_->setPalette(titlePalette);
    titleLabel_->setAutoFillBackground(false);

    languageFrame_ = new QGroupBox(kLanguageFrameCaption.toString(), this);
    languageFrame_->setObjectName(QStringLiteral("LanguageFrame"));
    languageFrame_->setGeometry(231, 168, 241, 169);
    languageFrame_->setAutoFillBackground(true);
    // Button index i gets language code i+1, matching German=1 through Spanish=4;
    // applyChosenLanguage relies on this order.
    const std::array languages{SetupLanguage::German, SetupLanguage::English,
                               SetupLanguage::French, SetupLanguage::Spanish};
    for (std::size_t index = 0; index < languages.size(); ++index) {
        auto* button = new QRadioButton(languageButtonCaption(languages[index]), languageFrame_);
        button->setObjectName(QStringLiteral("RadioButton%1").arg(index + 1));
        // Window position (240, 192 + 31 * index), inside the frame at (231, 168).
        button->setGeometry(9, 24 + 31 * static_cast<int>(index), 225, 24);
        connect(button, &QRadioButton::clicked, this, &SetupWizard::languageButtonClicked);
        languageButtons_[index] = button;
    }

    directoryGroup_ = new QGroupBox(setupTexts(SetupLanguage::English).directoryGroup, this);
    directoryGroup_->setObjectName(QStringLiteral("DirectoryGroup"));
    directoryGroup_->setGeometry(203, 112, 297, 225);
    directoryGroup_->setAutoFillBackground(true);
    // The folder group and the Next/Back buttons stay hidden until a language button is clicked,
    // so Next cannot be pressed before a language exists.
    directoryGroup_->hide();
    driveBox_ = new QComboBox(directoryGroup_);
    driveBox_->setObjectName(QStringLiteral("DriveComboBox1"));
    driveBox_->setGeometry(24, 29, 257, 19);
    folderEdit_ = new QLineEdit(directoryGroup_);
    folderEdit_->setObjectName(QStringLiteral("Edit1"));
    folderEdit_->setGeometry(24, 84, 257, 21);
    connect(folderEdit_, &QLineEdit::textChanged, this, &SetupWizard::folderEdited);

    backButton_ = new QPushButton(setupTexts(SetupLanguage::English).back, this);
    backButton_->setObjectName(QStringLiteral("Button3"));
    backButton_->setGeometry(231, 360, 117, 49);
    backButton_->hide();
    connect(backButton_, &QPushButton::clicked, this, &SetupWizard::backClicked);

    nextButton_ = new QPushButton(setupTexts(SetupLanguage::English).next, this);
    nextButton_->setObjectName(QStringLiteral("Button2"));
    nextButton_->setGeometry(355, 360, 117, 49);
    nextButton_->hide();
    connect(nextButton_, &QPushButton::clicked, this, &SetupWizard::nextClicked);

    progressBar_ = new QProgressBar(this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));
    progressBar_->setGeometry(136, 416, 433, 25);
    progressBar_->hide();

    exitButton_ = new QPushButton(kInitialExitCaption.toString(), this);
    exitButton_->setObjectName(QStringLiteral("Button1"));
    exitButton_->setGeometry(560, 536, 81, 33);
    connect(exitButton_, &QPushButton::clicked, this, &SetupWizard::exitClicked);
}

// The drive box signal is connected only after filling, so adding items does not call driveChosen.
// It is then called once by hand, putting the first base's install folder into the edit; with no
// bases the index is -1 and the edit stays empty. The home base is shown with "(~)" while its item
// data keeps the bare path.
void SetupWizard::fillInitialState() {
    installStep_ = 0;
    sourceFiles_ = listSourceFiles(sourceFolder_);
    for (const QString& base : installBases_) {
        const bool isHome = base == QDir::cleanPath(QDir::homePath());
        driveBox_->addItem(isHome ? QStringLiteral("%1 (~)").arg(base) : base, base);
    }
    connect(driveBox_, &QComboBox::currentIndexChanged, this, &SetupWizard::driveChosen);
    driveChosen(driveBox_->currentIndex());
}

void SetupWizard::languageButtonClicked() {
    applyChosenLanguage();
}

// The language code becomes the 1-based index of the checked button and is left unchanged when
// none is checked.
void SetupWizard::applyChosenLanguage() {
    for (std::size_t index = 0; index < languageButtons_.size(); ++index) {
        if (languageButtons_[index]->isChecked()) languageCode_ = static_cast<int>(index) + 1;
    }
    if (!languageChosen()) return;
    const SetupTexts& texts = setupTexts(language());
    titleLabel_->setText(texts.title);
    nextButton_->setText(texts.next);
    backButton_->setText(texts.back);
    exitButton_->setText(texts.exit);
    directoryGroup_->setTitle(texts.directoryGroup);
    showInstallButtons(true);
    titleLabel_->adjustSize();
    // For the 704-pixel window and a title that adjusts to 420 pixels wide, left = (704 - 420) / 2
    // = 142.
    const double centredLeft = (width() - titleLabel_->width()) / 2.0;
    titleLabel_->move(static_cast<int>(std::nearbyint(centredLeft)), kTitleTop);
}

// The item data holds the bare base path, so the "(~)" marker never reaches the folder text.
void SetupWizard::driveChosen(int index) {
    if (index < 0) return;
    folderEdit_->setText(installFolderOn(driveBox_->itemData(index).toString()));
}

void SetupWizard::folderEdited(const QString& text) {
    installFolder_ = text;
}

// During a copy, a confirmed exit only sets the flag. Closing is left to installIntoFolder once
// the loop returns and the created folder has been removed.
void SetupWizard::exitClicked() {
    if (!confirm(quitQuestion())) return;
    if (copying_) {
        // The copy loop notices this after the current file and cleans up.
        stopRequested_ = true;
        return;
    }
    close();
}

// installStep_ is 0 on the language page and 1 on the folder page. It is incremented after
// installIntoFolder returns, so each early return there first decrements it, which leaves the step
// at 1 again.
void SetupWizard::nextClicked() {
    if (copying_) return;
    if (installStep_ == 0) {
        languageFrame_->hide();
        directoryGroup_->show();
    } else if (installStep_ == 1) {
        installIntoFolder();
    }
    ++installStep_;
}

void SetupWizard::backClicked() {
    goBack();
}

void SetupWizard::goBack() {
    // The copy loop's processEvents still delivers clicks, so Back must ignore them while copying.
    if (copying_) return;
    // Every failed install leaves the step at the directory page, so going back only ever
    // returns to the language page and never starts an install.
    installStep_ = std::max(installStep_ - 1, 0);
    if (installStep_ == 0) {
        languageFrame_->show();
        directoryGroup_->hide();
    }
}

// Validates the typed text, asks, refuses an existing path (a dangling link counts as existing),
// creates the folder with its parents, copies, then offers the menu entry. Only the folder created
// here is removed after a failed or stopped copy, so a folder that existed before is never
// touched.
void SetupWizard::installIntoFolder() {
    installFolder_ = folderEdit_->text();
    applyChosenLanguage();
    const SetupTexts& texts = setupTexts(language());

    if (const auto problem = installFolderProblem(installFolder_)) {
        asker_.inform(this, *problem);
        --installStep_;
        return;
    }
    if (!confirm(confirmationQuestion(language(), installFolder_))) {
        --installStep_;
        return;
    }
    // The text is checked and confirmed as typed but created as the resolved absolute path; with
    // home /home/a, "~/Harvex/Corvela/" becomes /home/a/Harvex/Corvela.
    const QString folder = resolveInstallFolder(installFolder_, QDir::homePath());
    const QFileInfo folderInfo(folder);
    if (folderInfo.exists() || folderInfo.isSymLink()) {
        asker_.inform(this, installFolder_ + kAlreadyExistsSuffix.toString());
        --installStep_;
        return;
    }
    const FolderCreation creation = createFolderWithParents(folder);
    if (!creation.folder) {
        asker_.inform(this, kCannotCreatePrefix.toString() + installFolder_);
        --installStep_;
        return;
    }

    // Next and Back are hidden and the folder group is disabled during the copy, while Exit stays
    // usable to stop it.
    showInstallButtons(false);
    directoryGroup_->setEnabled(false);
    QString failure;
    const CopyOutcome outcome = copyFiles(folder, &failure);
    progressBar_->hide();

    // A stop closes the window after the report. A failure restores the folder page so another
    // folder can be tried.
    if (outcome != CopyOutcome::Done) {
        const QString removal = removalReport(folder, removeCreatedFolder(*creation.folder));
        if (outcome == CopyOutcome::Stopped) {
            asker_.inform(this, QStringLiteral("Setup was stopped before all files were copied.\n")
                                    + removal);
            close();
            return;
        }
        asker_.inform(this,
                      QStringLiteral("The installation failed.\n") + failure + QStringLiteral("\n\n") + removal);
        directoryGroup_->setEnabled(true);
        showInstallButtons(true);
        --installStep_;
        return;
    }

    // Declining the entry still ends with the success message. A failed entry reports that the
    // program is installed, then closes without that message.
    if (confirm(texts.linkQuestion)) {
        if (const auto linkFailure = createMenuEntry(folder)) {
            asker_.inform(this, *linkFailure);
            close();
            return;
        }
    }
    asker_.inform(this, texts.success);
    QCoreApplication::processEvents();
    close();
}

// Steps run one by one on the GUI thread. processEvents after each step repaints the window and
// lets Exit or a close set stopRequested_, which is seen only after the current step. The bar's
// maximum is steps - 1: with 10 steps the range is 0 to 9, and it reads 9 after the last.
SetupWizard::CopyOutcome SetupWizard::copyFiles(const QString& installFolder,
                                                   QString* failure) {
    const QList<InstallStep> steps =
        installSteps(sourceFolder_, sourceFiles_, installFolder, language());
    progressBar_->setRange(0, std::max(static_cast<int>(steps.size()) - 1, 0));
    progressBar_->setValue(0);
    progressBar_->show();

    copying_ = true;
    stopRequested_ = false;
    CopyOutcome outcome = CopyOutcome::Done;
    for (qsizetype index = 0; index < steps.size(); ++index) {
        if (const auto problem = runInstallStep(steps.at(index))) {
            *failure = *problem;
            outcome = CopyOutcome::Failed;
            break;
        }
        progressBar_->setValue(static_cast<int>(index));
        QCoreApplication::processEvents();
        if (stopRequested_) {
            outcome = CopyOutcome::Stopped;
            break;
        }
    }
    copying_ = false;
    return outcome;
}

// The entry starts the copied corvela unless the source came from a package, in which case it
// starts the packaged program. The working directory is the install folder in both cases.
std::optional<QString> SetupWizard::createMenuEntry(const QString& installFolder) {
    const DesktopLink link{
        .arguments = {},
        .workingDirectory = installFolder,
        .targetPath = installedProgram_.isEmpty()
            ? QDir(installFolder).filePath(QStringLiteral("corvela"))
            : installedProgram_,
        .description = kMenuEntryDescription.toString(),
    };
    const QString entryPath = QDir(applicationsFolder()).filePath(kMenuEntryFileName.toString());
    if (const auto reason = writeDesktopEntry(link, entryPath)) {
        return QStringLiteral("The program was installed in %1, but its menu entry %2 could not "
                              "be written:\n%3")
            .arg(installFolder, entryPath, *reason);
    }
    return std::nullopt;
}

QString SetupWizard::quitQuestion() const {
    return languageChosen() ? setupTexts(language()).quitQuestion
                            : kQuitQuestionBeforeChoice.toString();
}

// The Yes/No captions follow the chosen language, or English before one is chosen.
bool SetupWizard::confirm(const QString& question) {
    const SetupTexts& texts = setupTexts(languageChosen() ? language() : SetupLanguage::English);
    return asker_.confirm(this, question, {texts.yes, texts.no});
}

void SetupWizard::showInstallButtons(bool shown) {
    nextButton_->setVisible(shown);
    backButton_->setVisible(shown);
}

void SetupWizard::closeEvent(QCloseEvent* event) {
    if (copying_) {
        // Closing the window mid-copy is the same as the exit button.
        event->ignore();
        exitClicked();
        return;
    }
    QWidget::closeEvent(event);
}

void SetupWizard::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QLinearGradient night(0, 0, 0, height());
    night.setColorAt(0.0, QColor(8, 16, 48));
    night.setColorAt(1.0, QColor(0, 0, 8));
    painter.fillRect(rect(), night);
    // Two stage beams from the top corners.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Each beam runs from a 20-pixel-wide top at x = 60 or x = 644 to a 280-pixel-wide base
    // centred on x = 352 at the bottom, fading from translucent cyan to clear.
    for (const int sourceX : {60, kClientWidth - 60}) {
        QLinearGradient beam(sourceX, 0, kClientWidth / 2.0, height());
        beam.setColorAt(0.0, QColor(0, 255, 255, 70));
        beam.setColorAt(1.0, QColor(0, 255, 255, 0));
        painter.setBrush(beam);
        const QPointF cone[] = {{sourceX - 10.0, 0.0}, {sourceX + 10.0, 0.0},
                                {kClientWidth / 2.0 + 140.0, double(height())},
                                {kClientWidth / 2.0 - 140.0, double(height())}};
        painter.drawPolygon(cone, 4);
    }
}

}  // namespace corvela::setup
