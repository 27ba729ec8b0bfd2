/*
 * Builds the program's main window: an MDI area for the child windows, the prompt panel that asks
 * the operator's questions, a row of fixed-width status panels and the German menus. The
 * constructor reads the start settings, routes the link's packet completions to the output on the
 * window's thread, and sets the panel's captions. Child windows are hidden rather than closed
 * until a quit is confirmed. closeEvent then stops the output, shuts the link down and lets every
 * child window close.
 */
#include "app/tdmxmdi.h"

#include "app/notices.h"
#include "app/program.h"
#include "console/tform1.h"
#include "files/text_file.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStatusBar>
#include <QVBoxLayout>

#include <map>

namespace corvela {

namespace {

// Only the slots the window uses are present; text returns an empty string for any other slot.
const std::map<int, QString>& germanTexts()
{
    static const std::map<int, QString> texts = {
        {59, QStringLiteral("Faderbezeichnung")},
        {121, QStringLiteral("Neue Funktion für diesen Kanal")},
        {142, QStringLiteral("Schaltfunktion oder Tastfunktion für den Flash-Button (\"S\" oder \"T\")?")},
        {228, QStringLiteral("&Ja")},
        {229, QStringLiteral("&Nein")},
        {230, QStringLiteral("&Abbrechen")},
        {231, QStringLiteral("Bestätigung")},
    };
    return texts;
}

// Keeps the prompt panel above the child windows and centred in the client area.
class ClientArea : public QWidget {
public:
    using QWidget::QWidget;
    PromptPanel* panel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // The panel is re-centred only while hidden, so an open question stays where it is;
        // std::max keeps its top edge at 0 or below when the area is shorter than the panel. An
        // 800 by 600 area with a 300 by 200 panel places it at (250, 200).
        if (panel && !panel->isVisible())
            panel->move((width() - panel->width()) / 2, std::max(0, (height() - panel->height()) / 2));
    }
};

QString fromUtf8(const std::string& text)
{
    // QString::fromStdString reads the bytes as UTF-8.
    return QString::fromStdString(text);
}

} // namespace

void ChildWindow::closeEvent(QCloseEvent* event)
{
    // Until closing is allowed, closing a child only hides it; the sub-window and its widget stay,
    // so showChildWindow can bring them back.
    if (closing_) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    event->ignore();
    hide();
}

TDMXMDI::TDMXMDI(Program& program) : program_(program)
{
    setObjectName("DMXMDI");
    setWindowTitle("Corvela   Velmora DMX CONTROL");

    auto* client = new ClientArea(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    mdi_ = new QMdiArea(client);
    mdi_->setObjectName("ClientArea");
    layout->addWidget(mdi_);
    panel_ = new PromptPanel(client);
    client->panel = panel_;
    setCentralWidget(client);

    // One fixed width per status panel, in order.
    static constexpr std::array<int, kStatusPanels> widths = {5, 130, 150, 150, 120, 130, 25, 25, 25, 25, 50};
    for (int i = 0; i < kStatusPanels; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        label->setFixedWidth(widths[static_cast<std::size_t>(i)]);
        label->setFrameShape(QFrame::StyledPanel);
        statusBar()->addWidget(label);
        panels_[static_cast<std::size_t>(i)] = label;
    }
    statusBar()->setObjectName("StatusBar1");

    // The queued invoke runs packetHandled in this window's event loop, whichever thread calls the
    // completion.
    program_.link.setCompletion([this](PacketKind kind, bool written) {
        QMetaObject::invokeMethod(this, [this, kind, written] { program_.output.packetHandled(kind, written); },
            Qt::QueuedConnection);
    });

    ini_laden();
    for (int panel = 6; panel <= 9; ++panel)
        panels_[static_cast<std::size_t>(panel)]->setText(" ");
    // Slots 228, 229 and 230 give the panel's yes, no and cancel captions.
    PromptPanel::Captions captions{text(228), text(229), text(230)};
    panel_->setCaptions(captions);
    buildMenus();
}

void TDMXMDI::ini_laden()
{
    auto& directories = program_.directories;
    const auto current = directories.program / "corvela.ini";
    const auto legacy = directories.program / "ostrel.ini";
    try {
        // A current settings file in the program folder wins over the legacy one. A read fault is
        // shown and the settings keep what they held, but the channel flags are still applied from
        // them.
        program_.settings = std::filesystem::exists(current) ? readStartSettings(current) : readLegacySettings(legacy);
    } catch (const FileError& error) {
        showNotice(this, "Corvela", QString::fromStdString(error.what()));
    }
    applyChannelFlags(program_.settings, program_.desk);
    const auto code = parseInteger(program_.settings.languageLine);
    // A language line outside 1 to 4, or one that is not a number, falls back to 1.
    languageCode_ = code && *code >= 1 && *code <= 4 ? static_cast<int>(*code) : 1;
    directories.previousData = directories.program;
    directories.data = directories.working;
}

QString TDMXMDI::text(int slot) const
{
    const auto& texts = germanTexts();
    const auto found = texts.find(slot);
    return found == texts.end() ? QString() : found->second;
}

QString TDMXMDI::zeigemessage(PromptType type, const QString& title, const QString& prompt, const QString& preset)
{
    return panel_->ask(type, title, prompt, preset);
}

ChildWindow* TDMXMDI::addChildWindow(QWidget* window)
{
    auto* child = new ChildWindow;
    child->setWidget(window);
    // The sub-window is not deleted on close; together with ChildWindow's closeEvent, this keeps
    // each window alive for showChildWindow.
    child->setAttribute(Qt::WA_DeleteOnClose, false);
    child->setObjectName(window->objectName() + "Window");
    child->setWindowTitle(window->windowTitle());
    mdi_->addSubWindow(child);
    return child;
}

void TDMXMDI::showChildWindow(QWidget* window)
{
    // Only windows added with addChildWindow have a sub-window parent; any other window is
    // ignored.
    auto* child = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!child)
        return;
    // showNormal first brings back a minimised or maximised child, before it is shown, activated
    // and raised.
    child->showNormal();
    child->show();
    window->show();
    mdi_->setActiveSubWindow(child);
    child->raise();
}

void TDMXMDI::buildMenus()
{
    auto* file = menuBar()->addMenu("&Datei");
    file->setObjectName("Datei1");
    auto* save = file->addAction("&Start-Einstellungen speichern", this,
        [this] { program_.form1->Einstellungenspeichern1Click(); });
    save->setObjectName("Einstellungenspeichern1");
    file->addAction("&Gruppen speichern")->setEnabled(false);
    file->addAction("Gruppen &laden")->setEnabled(false);
    file->addAction("&Aktuelles Verzeichnis", this, [this] { actdirClick(); })->setObjectName("actdir");
    file->addSeparator();
    file->addAction("Programm b&eenden", this, [this] { quitClick(); })->setObjectName("Programmbeenden1");

    auto* dmx = menuBar()->addMenu("D&MX");
    dmx->setObjectName("DMX1");
    dmx->addAction("DMX &Start", this, [this] { mnuStartClick(); })->setObjectName("mnuStart");
    dmx->addAction("DM&X Freeze", this, [this] { mnuStopClick(); })->setObjectName("mnuStop");

    auto* options = menuBar()->addMenu("&Optionen");
    options->setObjectName("Optionen1");
    options->addAction("Schrift&art", this, [this] { program_.form1->Schriftart1Click(); })
        ->setObjectName("Schriftart1");
    options->addSeparator();
    // The two channel ranges are made exclusive by hand in their click handlers; 510 starts
    // checked.
    channels255_ = options->addAction("&255 DMX-Kanäle ", this, [this] { channels255Click(); });
    channels255_->setObjectName("Kanaele255");
    channels255_->setCheckable(true);
    channels510_ = options->addAction("&510 DMX-Kanäle", this, [this] { channels510Click(); });
    channels510_->setObjectName("Kanaele510");
    channels510_->setCheckable(true);
    channels510_->setChecked(true);

    auto* windows = menuBar()->addMenu("&Fenster");
    windows->setObjectName("Fenster1");
    windows->addAction("Über&lappend", mdi_, &QMdiArea::cascadeSubWindows)->setObjectName("Ueberlappend1");
    windows->addAction("&Nebeneinander", mdi_, &QMdiArea::tileSubWindows)->setObjectName("Nebeneinander1");
    windows->addSeparator();
    windows->addAction("&Hauptpult", this, [this] { showChildWindow(program_.form1); })->setObjectName("Hauptpult1");

    blackoutItem_ = menuBar()->addAction("Blackou&t", this, [this] { MenuBOClick(); });
    blackoutItem_->setObjectName("MenuBO");
}

void TDMXMDI::actdirClick()
{
    auto& directories = program_.directories;
    const auto preset = directories.dataDirectoryPreset();
    const QString answer = zeigemessage(PromptType::Input, "Aktuelles Verzeichnis", "Neues Verzeichnis eingeben:",
        QString::fromStdString(preset.string()));
    // Cancel resets the data directory to the working directory and makes that the previous one
    // too.
    if (answer == kCancelAnswer) {
        directories.data = directories.working;
        directories.previousData = directories.data;
        return;
    }
    // A directory that does not exist leaves the data directory as it was, and the notice names
    // that directory.
    if (!directories.chooseDataDirectory(answer.toStdString()))
        showNotice(this, "Aktuelles Verzeichnis",
            QStringLiteral("Das Verzeichnis \"%1\" gibt es nicht; das Datenverzeichnis bleibt %2.")
                .arg(answer, fromUtf8(directories.data.string())));
}

void TDMXMDI::quitClick()
{
    // The output stops only once the quit is confirmed (see closeEvent).
    close();
}

void TDMXMDI::mnuStartClick()
{
    program_.form1->setOutputCaptionRunning(false);
    program_.form1->StartBtnClick();
}

void TDMXMDI::mnuStopClick()
{
    program_.form1->setOutputCaptionRunning(true);
    program_.form1->StartBtnClick();
}

void TDMXMDI::MenuBOClick()
{
    // toggleMenuBlackout returns the value the console's master fader is then moved to; the menu
    // text shows whether the blackout is on.
    const int master = program_.output.toggleMenuBlackout();
    blackoutItem_->setText(program_.output.menuBlackout() ? "Blackou&t aktiviert!" : "Blackou&t");
    program_.form1->moveMaster(master);
}

void TDMXMDI::channels510Click()
{
    channels510_->setChecked(true);
    channels255_->setChecked(false);
    setWindowTitle("Corvela   Velmora DMX CONTROL");
    // The new range takes effect on the desk at once, and the console is redrawn to show it.
    program_.desk.channelRange = kFullChannelRange;
    program_.form1->redraw();
}

void TDMXMDI::channels255Click()
{
    channels255_->setChecked(true);
    channels510_->setChecked(false);
    setWindowTitle("Brevik   Velmora DMX CONTROL");
    program_.desk.channelRange = kReducedChannelRange;
    program_.form1->redraw();
}

bool TDMXMDI::realclose()
{
    const QString answer = zeigemessage(PromptType::YesNoTitled, text(231), "Programm wirklich beenden?");
    // Only the answer "1" confirms; any other answer, cancel included, leaves the quit
    // unconfirmed.
    quitConfirmed_ = answer == "1";
    return quitConfirmed_;
}

void TDMXMDI::closeEvent(QCloseEvent* event)
{
    // After programEnd, every further close is accepted without asking.
    if (ended_) {
        event->accept();
        return;
    }
    // A question already open on the panel refuses the close without asking another.
    if (panel_->isOpen() || !realclose()) {
        event->ignore();
        return;
    }
    // The stop flag is set before programEnd closes the output.
    program_.output.setStopFlag(true);
    programEnd();
    event->accept();
}

void TDMXMDI::programEnd()
{
    ended_ = true;
    program_.output.close();
    program_.form1->stopOutputTimer();
    program_.link.shutdown();
    // Each child window is first allowed to close; otherwise closeAllSubWindows would only hide
    // it.
    for (auto* child : mdi_->subWindowList()) {
        if (auto* window = qobject_cast<ChildWindow*>(child))
            window->allowClose();
    }
    mdi_->closeAllSubWindows();
}

} // namespace corvela
