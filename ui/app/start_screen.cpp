/*
 * Shows a fixed-size tool window over the frame with a painted stage picture and a title, and
 * finishes the program's start-up when its one-shot timer fires after kDelay. finishStartUp hides
 * the screen and, if the program is ready, applies the stored window states, console font,
 * language and function keys. It then loads the standard devices, reads the password, takes the
 * frame's layout snapshot and tells the show commands that start-up is over, and the screen
 * deletes itself.
 */
#include "app/start_screen.h"

#include "app/main_frame.h"
#include "app/notices.h"
#include "app/password_window.h"
#include "app/program.h"
#include "app/show_commands.h"
#include "app/window_placement.h"
#include "app/window_layout.h"
#include "console/main_console.h"
#include "devices/group_window.h"
#include "devices/trackball_window.h"
#include "files/text_file.h"
#include "scenes/scene_desk.h"
#include "scenes/sequence_commands.h"

#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace corvela {

namespace {

constexpr int kWidth = 569;
constexpr int kHeight = 228;
constexpr int kPictureHeight = 148;

// Three beams of light over a dark stage.
QPixmap stagePicture()
{
    QPixmap picture(kWidth, kPictureHeight);
    QPainter painter(&picture);
    QLinearGradient night(0, 0, 0, kPictureHeight);
    night.setColorAt(0, QColor(10, 12, 40));
    night.setColorAt(1, QColor(40, 20, 60));
    painter.fillRect(picture.rect(), night);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor beams[] = {QColor(255, 60, 60, 120), QColor(80, 200, 255, 120), QColor(255, 220, 80, 120)};
    for (int beam = 0; beam < 3; ++beam) {
        // Each cone is 12 pixels wide at the top and leans further left for later beams: beam 0
        // (top 120) gives (114,0), (126,0), (190,148), (90,148); beam 2 (top 450) gives (444,0),
        // (456,0), (420,148), (320,148).
        const double top = 120 + beam * 165;
        QPolygonF cone;
        cone << QPointF(top - 6, 0) << QPointF(top + 6, 0) << QPointF(top + 70 - beam * 50, kPictureHeight)
             << QPointF(top - 30 - beam * 50, kPictureHeight);
        painter.setBrush(beams[beam]);
        painter.drawPolygon(cone);
    }
    return picture;
}

} // namespace

StartScreen::StartScreen(Program& program)
    : QWidget(program.frame, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint), program_(program)
{
    setObjectName("Tervanol");
    setWindowTitle(" ");
    setFixedSize(kWidth, kHeight);
    auto* picture = new QLabel(this);
    picture->setObjectName("Image1");
    picture->setGeometry(0, 0, kWidth, kPictureHeight);
    picture->setPixmap(stagePicture());
    picture->setScaledContents(true);
    // The screen filters the picture's events itself, so double-clicks on the picture reach
    // eventFilter.
    picture->installEventFilter(this);
    auto* title = new QLabel("DMX Control", this);
    title->setObjectName("Label1");
    QFont font("Times New Roman");
    font.setPixelSize(65);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    // Centred below the picture, as wide as the screen so a wider fallback font is not cut.
    title->setGeometry(0, 155, kWidth, 73);
    title->setAttribute(Qt::WA_TranslucentBackground);

    timer_ = new QTimer(this);
    timer_->setObjectName("Timer1");
    timer_->setSingleShot(true);
    timer_->setInterval(kDelay);
    connect(timer_, &QTimer::timeout, this, [this] { finishStartUp(); });
    timer_->start();
}

void StartScreen::centreOnFrame()
{
    const QRect frame = program_.frame->geometry();
    // std::nearbyint rounds halves to even in the default rounding mode: a 1024-wide frame gives
    // (1024-569)/2 = 227.5, so the screen is placed 228 pixels right of the frame's left edge.
    move(frame.x() + static_cast<int>(std::nearbyint((frame.width() - kWidth) / 2.0)),
        frame.y() + static_cast<int>(std::nearbyint((frame.height() - kHeight) / 2.0)));
}

bool StartScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Only a double-click on the picture is handled, and it is always consumed: a minimised screen
    // comes back, a normal one is minimised, and a maximised one stays as it is.
    if (event->type() == QEvent::MouseButtonDblClick && watched->objectName() == "Image1") {
        if (isMinimized())
            showNormal();
        else if (!isMaximized())
            showMinimized();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void applyStartSettingsFont(Program& program, const std::filesystem::path& settingsFile)
{
    const StartSettings& settings = program.settings;
    // Starts from the console's current font, so any setting left empty or invalid keeps what the
    // console already has.
    QFont font = program.mainConsole->font();
    const std::string& style = settings.fontStyle;
    // Style codes: 1 bold, 2 italic, 3 both, 0 neither; any other text leaves bold and italic
    // untouched.
    if (style == "0" || style == "1" || style == "2" || style == "3") {
        font.setBold(style == "1" || style == "3");
        font.setItalic(style == "2" || style == "3");
    }
    if (!settings.fontName.empty())
        font.setFamily(QString::fromStdString(settings.fontName));
    const auto size = parseInteger(settings.fontSize);
    // Sizes from 1 to 72 points are used. A number outside that range gives an OutsideRange fault
    // with the limits, and text that is not a whole number gives NotAWholeNumber. Either way the
    // font is still applied, just without the size.
    if (size && *size >= 1 && *size <= 72) {
        font.setPointSize(static_cast<int>(*size));
    } else if (!settings.fontSize.empty()) { // empty: a settings file that failed before it
        // Only the size is left as it is; the rest goes on.
        const int line = settingsFile.filename() == "ostrel.ini" ? 34 : 58;
        const FileError fault = size ? FileError(settingsFile, line, FileFault::OutsideRange, {settings.fontSize, "1", "72"})
                                     : FileError(settingsFile, line, FileFault::NotAWholeNumber, {settings.fontSize});
        showNotice(program.frame, "Corvela", program.frame->describe(fault));
    }
    program.mainConsole->applyFont(font);
}

void StartScreen::placeConsoleBesideSceneDesk()
{
    // Two normal windows on top of each other move apart where the area has room for both.
    auto* console = qobject_cast<QMdiSubWindow*>(program_.mainConsole->parentWidget());
    auto* desk = qobject_cast<QMdiSubWindow*>(program_.sceneDesk->parentWidget());
    // Nothing is moved unless both windows sit in sub-windows and the scene desk is a visible
    // normal window.
    if (!console || !desk || desk->isMinimized() || desk->isMaximized() || !desk->isVisible())
        return;
    const auto geometry = [](const QWidget* window) {
        return WindowGeometry{window->width(), window->height(), window->x(), window->y()};
    };
    const auto arranged = besideEachOther({geometry(console), geometry(desk)}, program_.frame->mdiArea()->viewport()->width());
    console->move(arranged.console.left, arranged.console.top);
    desk->move(arranged.sceneDesk.left, arranged.sceneDesk.top);
}

void StartScreen::applyWindowSettings()
{
    const StartSettings& settings = program_.settings;
    MainFrame& frame = *program_.frame;
    const auto& folder = program_.directories.program;
    // A font fault names the current settings file when it exists in the program folder, and the
    // legacy one otherwise.
    const bool current = checkFile(folder / "corvela.ini").state != FileState::Missing;
    applyStartSettingsFont(program_, folder / (current ? "corvela.ini" : "ostrel.ini"));
    frame.applyLanguage();
    // G1-G4 and the trackball window in their stored states: one left minimised or maximised
    // comes back so; a normal one stays as it is until it is shown.
    for (std::size_t group = 0; group < 4; ++group) {
        if (settings.groupStates[group] != kWindowNormal)
            showInState(program_.groupWindows[group], settings.groupStates[group]);
    }
    if (settings.trackballState != kWindowNormal)
        showInState(program_.trackballWindow, settings.trackballState);
    // Unlike the group and trackball windows, the scene desk is always put into its stored state,
    // normal included.
    showInState(program_.sceneDesk, settings.sceneDeskState);
    // The console comes back where it stood, always as a normal window.
    if (auto* console = program_.mainConsole->parentWidget(); console && settings.console.width > 0) {
        // The stored width can only widen the console, and the height is kept.
        console->resize(std::max(settings.console.width, console->width()), console->height());
        console->move(settings.console.left, settings.console.top);
    }
    placeConsoleBesideSceneDesk();
    frame.showChildWindow(program_.mainConsole);
    program_.directories.working = program_.directories.data;
    // Keys a damaged settings file did not give keep what "default.fsc" gave.
    for (int key = 0; key < settings.functionKeysRead; ++key)
        program_.functionKeys[static_cast<std::size_t>(key) + 1] = settings.functionKeys[static_cast<std::size_t>(key)];
    // The redraw comes after the font and keys are in place; the keys were copied with stored key
    // 0 in slot 1, key 1 in slot 2, and so on.
    program_.mainConsole->redraw();
    // Nothing is changed yet: closing asks nothing.
    program_.scenes.saved = true;
    for (auto& table : program_.sequences)
        table->saved = true;
    // Autostart runs last, once windows, font, keys and saved flags are in place.
    program_.sequenceCommands->autostartIfSet();
}

void StartScreen::finishStartUp()
{
    hide();
    // Stopping the timer matters when tests or the benchmark call this directly, because it keeps
    // the timeout from running the start-up a second time.
    timer_->stop();
    // Window settings are applied only when the program is ready; the standard devices, password
    // and layout snapshot follow either way.
    if (program_.ready)
        applyWindowSettings();
    if (program_.loadStandardDevices)
        program_.loadStandardDevices();
    program_.passwordWindow->readPassword();
    program_.frame->takeLayoutSnapshot();
    // The show commands are told last, so the state they take as saved includes the restored
    // settings, devices and password.
    if (program_.showCommands)
        program_.showCommands->startUpFinished();
    // The program's pointer is cleared before the deferred delete, so nothing reaches this screen
    // afterwards; deleteLater lets the timer's slot return first.
    program_.startScreen = nullptr;
    deleteLater();
}

} // namespace corvela
