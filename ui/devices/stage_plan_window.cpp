/*
 * Runs the stage plan window: a background picture plus one StageIcon per device, together with
 * the files behind them. Icons report presses, drops and menu requests back to the window, which
 * keeps the selected device and the grab point that dragging uses; a drop only takes effect over
 * the background. Pictures and icon positions are searched in the data folder and then in the
 * previous data folder. Faults while reading end in a notice, while the write functions throw
 * FileError to their callers, except saveStage, which catches the error and reports it.
 */
#include "devices/stage_plan_window.h"

#include "app/extra_texts.h"
#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "app/texts.h"
#include "app/window_placement.h"
#include "devices/device_commands.h"
#include "devices/device_files.h"
#include "files/line_text.h"
#include "files/text_file.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace corvela {

namespace {

// The built-in background: a dark stage floor with its front edge and three spots.
QImage builtInBackground()
{
    // An opaque 640 by 400 picture; the floor band runs from y 330 to the bottom edge, under a
    // 3-pixel edge line.
    QImage picture(640, 400, QImage::Format_RGB32);
    picture.fill(QColor(30, 30, 38));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(0, 330, 640, 70), QColor(70, 50, 35));
    painter.setPen(QPen(QColor(200, 200, 200), 3));
    painter.drawLine(0, 330, 640, 330);
    // Three flat ellipses, 70 by 22 in radius, centred at x 160, 320 and 480 on y 300.
    for (const int x : {160, 320, 480}) {
        painter.setBrush(QColor(80, 80, 60));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(x, 300), 70, 22);
    }
    return picture;
}

// The built-in icon: a lamp head on its bracket.
QImage builtInIcon()
{
    QImage picture(48, 48, QImage::Format_ARGB32);
    // Filled transparent, so that only the drawn lamp covers the stage behind the translucent
    // icon.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(90, 90, 90));
    painter.drawRect(14, 6, 20, 26);
    painter.setBrush(QColor(255, 230, 120));
    painter.drawEllipse(QPoint(24, 36), 9, 9);
    // The bracket is drawn with the black 2-pixel pen that is still set.
    painter.drawLine(8, 4, 40, 4);
    return picture;
}

QString pictureFilter()
{
    // The same filter serves both open dialogs and the save dialog.
    return QStringLiteral("JPEG, BMP (*.jpg *.jpeg *.bmp)|*.jpg;*.jpeg;*.bmp");
}

} // namespace

std::string encodedPicture(const QImage& picture, PictureFormat format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded into memory; a failed save gives an empty string, which saveStage
    // treats as not a picture.
    if (!picture.save(&buffer, format == PictureFormat::Jpeg ? "JPEG" : "BMP"))
        return {};
    return bytes.toStdString();
}

// ---- Icons ----------------------------------------------------------------------------------

StageIcon::StageIcon(StagePlanWindow& stage, int device) : QLabel(&stage), stage_(stage), device_(device)
{
    // This name must match the one StagePlanWindow::icon looks up, "Fixture" plus the device
    // number.
    setObjectName(QStringLiteral("Fixture%1").arg(device));
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(kStageIconWidth, kStageIconHeight);
}

void StageIcon::setPicture(const QImage& picture)
{
    picture_ = picture;
    // picture_ keeps the unscaled image for writing to file; the pixmap is scaled once, to the
    // icon's size at this moment.
    setPixmap(QPixmap::fromImage(picture).scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void StageIcon::makeDraggable(bool draggable)
{
    draggable_ = draggable;
    setAutoFillBackground(draggable);
}

void StageIcon::mousePressEvent(QMouseEvent* event)
{
    // Every press, with any button, first selects the device and stores the press point, in icon
    // coordinates, as the grab point.
    stage_.iconPressed(this, event->position().toPoint());
    if (event->button() == Qt::LeftButton && (draggable_ || (event->modifiers() & Qt::ControlModifier))) {
        dragging_ = true;
        // The start place is kept for the release, and raise keeps the icon above the others while
        // it moves.
        startPlace_ = pos();
        raise();
    }
    event->accept();
}

void StageIcon::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        move(mapToParent(event->position().toPoint()) - stage_.grabPoint());
}

void StageIcon::mouseReleaseEvent(QMouseEvent* event)
{
    // A release of another button leaves a drag running.
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    const QPoint dropPoint = mapToParent(event->position().toPoint());
    move(startPlace_); // the drop decides where it stays
    // The stage moves the icon to the drop point minus the grab point only inside the background;
    // outside it, the icon stays at its start place.
    stage_.iconDropped(this, dropPoint);
}

void StageIcon::mouseDoubleClickEvent(QMouseEvent* event)
{
    stage_.iconPressed(this, event->position().toPoint());
    // Selects the device and arms dragging for the next press; the icon stays opaque until it is
    // dropped.
    makeDraggable(true);
}

void StageIcon::contextMenuEvent(QContextMenuEvent* event)
{
    stage_.openIconMenu(this, event->globalPos());
}

// ---- The stage ------------------------------------------------------------------------------

StagePlanWindow::StagePlanWindow(Program& program) : program_(program)
{
    setObjectName("Stage");
    setWindowTitle("Stage");
    // The window is sized before the background exists, so fitBackground works from 720 by 520.
    resize(sizeHint());
    background_ = new QLabel(this);
    background_->setObjectName("Image1");
    background_->setScaledContents(true);
    fitBackground();
    template_ = new QLabel(this);
    template_->setObjectName("Image2");
    // The template label keeps the built-in icon and stays hidden.
    template_->setPixmap(QPixmap::fromImage(builtInIcon()));
    template_->hide();

    stageMenu_ = new QMenu(this);
    stageMenu_->setObjectName("StagePopup");
    // Each item gets an object name and a handler that is connected with this window as context.
    const auto addItem = [this](const char* key, const char* german, auto handler) {
        auto* item = stageMenu_->addAction(QString::fromUtf8(german));
        item->setObjectName(key);
        connect(item, &QAction::triggered, this, handler);
    };
    addItem("menuNewDevice", "&Neues Gerät", [this] { program_.deviceCommands->newDevice(); });
    addItem("menuArrangeDevices", "Geräte &automatisch anordnen", [this] { arrangeIcons(); });
    addItem("menuDeleteDevice", "Gerät &löschen", [this] { askRemoveSelectedIcon(); });
    addItem("menuNewBackground", "Neuer &Hintergrund", [this] { chooseBackground(); });
    addItem("menuSaveStage", "Bühne &speichern", [this] { saveStage(); });
}

std::filesystem::path StagePlanWindow::stagesFolder() const
{
    return program_.directories.data / kStagesFolder;
}

std::filesystem::path StagePlanWindow::madeStagesFolder() const
{
    const auto folder = stagesFolder();
    std::error_code error;
    // The error_code form turns a failure into a FileError carrying the system's message.
    std::filesystem::create_directories(folder, error);
    if (error)
        throw FileError(folder, 0, FileFault::CannotWrite, {error.message()});
    return folder;
}

std::vector<std::filesystem::path> StagePlanWindow::pictureRoots() const
{
    std::vector<std::filesystem::path> roots{program_.directories.data};
    // The previous data folder is added only when it differs, so no folder is searched twice.
    if (program_.directories.previousData != program_.directories.data)
        roots.push_back(program_.directories.previousData);
    return roots;
}

std::optional<QImage> StagePlanWindow::readPicture(const std::filesystem::path& file)
{
    try {
        const std::string bytes = readFileBytes(file);
        QImage picture;
        // The data is decoded by its content, not its extension; read faults and decode faults end
        // in the same notice.
        if (!picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
            throw FileError(file, 0, FileFault::NotAPicture);
        return picture;
    } catch (const FileError& error) {
        showNotice(this, "Corvela", program_.frame->describe(error));
        return std::nullopt;
    }
}

void StagePlanWindow::fitBackground()
{
    // max(1, …) keeps the height at least 1 when the window is shorter than the margin.
    background_->setGeometry(0, 0, width(), std::max(1, height() - kStageBackgroundMargin));
}

void StagePlanWindow::setBackgroundPicture(const QImage& picture)
{
    backgroundPicture_ = picture;
    background_->setPixmap(QPixmap::fromImage(picture));
}

QImage StagePlanWindow::backgroundPicture() const
{
    // When none has been set, the built-in picture is drawn anew on each call.
    return backgroundPicture_.isNull() ? builtInBackground() : backgroundPicture_;
}

void StagePlanWindow::showEvent(QShowEvent* event)
{
    // The built-in picture is set only when nothing was loaded before the first show.
    if (backgroundPicture_.isNull())
        setBackgroundPicture(builtInBackground());
    QWidget::showEvent(event);
}

StageIcon* StagePlanWindow::icon(int device) const
{
    // Only direct children are searched; the result is null when there is no icon for the device.
    return findChild<StageIcon*>(QStringLiteral("Fixture%1").arg(device), Qt::FindDirectChildrenOnly);
}

void StagePlanWindow::addIcon(int device, const QString& name)
{
    // The QPointer lets the check before placing notice the icon being deleted.
    const QPointer<StageIcon> icon = new StageIcon(*this, device);
    icon->setToolTip(name);
    // The device's own files first; a second device of a name starts from the name's icon
    // until its own files are saved.
    const std::vector<std::string> stems{program_.devices.fileStem(device), deviceFileStem(name.toStdString())};
    // The initial place holds unless a position file is found and reads; a faulty file gives a
    // notice and the initial place is kept.
    ControlPlace place = initialIconPlace(device);
    if (const auto positionFile = findIconPositionFile(pictureRoots(), stems)) {
        try {
            place = readIconPositionFile(*positionFile);
        } catch (const FileError& error) {
            showNotice(this, "Corvela", program_.frame->describe(error));
        }
    }

    std::optional<QImage> picture;
    // The picture comes from a found file, else from the default file, else from the built-in
    // icon.
    if (const auto file = findIconPicture(pictureRoots(), stems))
        picture = readPicture(*file);
    const auto defaultFile = program_.directories.previousData / kDefaultIconPicture;
    const bool defaultThere = checkFile(defaultFile).state == FileState::Present;
    if (!picture && defaultThere)
        picture = readPicture(defaultFile);
    // This notice is given even when the device's own picture was found, because only the default
    // file's presence is checked.
    if (!defaultThere && !toldDefaultMissing_) {
        toldDefaultMissing_ = true; // once a run: the built-in icon stands in
        showNotice(this, "Corvela",
            qtText(extraText(program_.frame->language(), ExtraText::FileNotThere)).arg(QString::fromStdString(defaultFile.string())));
    }
    // Found again: a notice may have let the device go meanwhile.
    if (!icon)
        return;
    icon->move(place.left, place.top);
    icon->setPicture(picture.value_or(builtInIcon()));
    icon->show();
}

void StagePlanWindow::removeIcon(int device)
{
    // The selection is cleared so that it never names a device whose icon is gone.
    if (selected_ == device)
        selected_ = 0;
    // Deleting null does nothing, so an unknown device leaves everything as it was.
    delete icon(device);
}

void StagePlanWindow::renameIcon(int device, const QString& name)
{
    if (auto* found = icon(device))
        found->setToolTip(name);
}

void StagePlanWindow::iconPressed(StageIcon* icon, const QPoint& grab)
{
    selected_ = icon->device();
    grab_ = grab;
}

void StagePlanWindow::iconDropped(StageIcon* icon, const QPoint& dropPoint)
{
    // The drop point is in stage coordinates, the same coordinates as the background's geometry.
    if (background_->geometry().contains(dropPoint))
        icon->move(dropPoint - grab_);
    icon->makeDraggable(false);
    program_.frame->takeLayoutSnapshot();
}

void StagePlanWindow::arrangeIcons()
{
    int index = 0;
    // Icons go in child order with indices 0, 1, 2 and so on; each keeps its own y.
    for (auto* icon : findChildren<StageIcon*>(Qt::FindDirectChildrenOnly))
        icon->move(arrangedIconLeft(index++), icon->y());
}

void StagePlanWindow::askRemoveSelectedIcon()
{
    auto& frame = *program_.frame;
    // The device number, not the icon, is kept across the question, so removeIcon looks the icon
    // up again afterwards.
    const int device = selected_;
    const StageIcon* chosen = icon(device);
    if (!chosen)
        return;
    const QString question = deleteDeviceQuestion(frame, chosen->toolTip());
    // Only the answer "1" counts as yes.
    if (frame.ask(PromptType::YesNoTitled, frame.text(Slot::ConfirmationTitle), question) != "1")
        return;
    removeIcon(device); // nothing when it went while the question was open
}

void StagePlanWindow::chooseBackground()
{
    auto& frame = *program_.frame;
    // An open dialog in the Stages folder, with "jpg" as the default extension.
    const QString path = chooseFile(&frame, fileRequest(false, stagesFolder(), pictureFilter(), "jpg"));
    if (path.isEmpty())
        return;
    // An unreadable file gives a notice and leaves the background unchanged.
    if (const auto picture = readPicture(path.toStdString())) {
        fitBackground();
        setBackgroundPicture(*picture);
    }
}

void StagePlanWindow::chooseIconPicture(int device)
{
    auto& frame = *program_.frame;
    auto folder = program_.directories.previousData / kFixturesFolder;
    // The Fixtures folder is used only when it is a folder; otherwise the dialog opens in the
    // previous data folder.
    if (checkFile(folder).problem != FileFault::IsAFolder)
        folder = program_.directories.previousData;
    const QString path = chooseFile(&frame, fileRequest(false, folder, pictureFilter(), "bmp"));
    if (path.isEmpty())
        return;
    const auto picture = readPicture(path.toStdString());
    if (auto* found = icon(device); found && picture) // the icon may have gone during the dialog
        found->setPicture(*picture);
}

void StagePlanWindow::openIconMenu(StageIcon* icon, const QPoint& globalPosition)
{
    auto& frame = *program_.frame;
    const int device = icon->device();
    // The QPointer becomes null once the menu is gone, and deleting null does nothing; each
    // opening builds a fresh menu.
    delete iconMenu_;
    iconMenu_ = new QMenu(this);
    iconMenu_->setObjectName("FixturePopup");
    const DeviceSetup* setup = program_.devices.find(device);
    // An unknown device, or one without channels, gets an empty menu.
    if (!setup || setup->channels.empty()) {
        iconMenu_->popup(globalPosition);
        return;
    }
    // The name item carries no command.
    iconMenu_->addAction(QString::fromStdString(setup->name))->setObjectName("fixtureName");
    iconMenu_->addSeparator();
    for (const int channel : setup->channels) {
        if (!isChannel(channel))
            continue;
        auto* functionMenu = iconMenu_->addMenu(QString::fromStdString(program_.desk.displayName(channel)));
        functionMenu->setObjectName(QStringLiteral("channel%1").arg(channel));
        const auto& values = program_.desk.namedValues[channel];
        for (std::size_t slot = 0; slot < values.size(); ++slot) {
            if (values[slot].name.find_first_not_of(' ') == std::string::npos)
                continue; // blank entries are skipped, later ones still shown
            auto* item = functionMenu->addAction(QString::fromStdString(values[slot].name));
            // Slots count from 1 in the name: channel 5's first slot becomes "value5_1".
            item->setObjectName(QStringLiteral("value%1_%2").arg(channel).arg(slot + 1));
            const std::uint8_t value = values[slot].value;
            // Choosing the item writes the captured value straight into the desk level of that
            // channel.
            connect(item, &QAction::triggered, this, [this, channel, value] { program_.desk.level[channel] = value; });
        }
    }
    iconMenu_->addSeparator();
    auto* load = iconMenu_->addAction(frame.text(Slot::LoadDeviceIcon));
    load->setObjectName("menuLoadIcon");
    connect(load, &QAction::triggered, this, [this, device] { chooseIconPicture(device); });
    auto* remove = iconMenu_->addAction(deleteDeviceCaption(frame));
    remove->setObjectName("menuDeleteIcon");
    connect(remove, &QAction::triggered, this, [this, device] {
        selected_ = device;
        askRemoveSelectedIcon();
    });
    iconMenu_->popup(globalPosition);
}

void StagePlanWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click on the stage itself refits the background to the window.
    fitBackground();
    event->accept();
}

void StagePlanWindow::contextMenuEvent(QContextMenuEvent* event)
{
    stageMenu_->popup(event->globalPos());
}

void StagePlanWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The frame may not exist yet, so rescaling waits until it does.
    if (program_.frame)
        program_.frame->rescaleWindow(this);
}

// ---- Files ----------------------------------------------------------------------------------

void StagePlanWindow::writeIconFiles(int device) const
{
    const StageIcon* found = icon(device);
    // Without an icon for the device, nothing is written.
    if (!found)
        return;
    const std::string& stem = program_.devices.fileStem(device);
    const auto folder = madeStagesFolder();
    writeIconPositionFile(deviceFileOf(folder, stem, DeviceFileKind::IconPosition), {found->x(), found->y()});
    writeFileBytes(deviceFileOf(folder, stem, DeviceFileKind::IconPicture), encodedPicture(found->picture(), PictureFormat::Bmp));
}

void StagePlanWindow::writeGroupStage(const std::filesystem::path& groupFile) const
{
    const StageFiles files = stageFilesOfGroup(groupFile, madeStagesFolder());
    // The normal geometry is stored, not the geometry the window has while maximized.
    const QRect place = normalGeometryOf(this);
    writeStageLayoutFile(files.layout, {place.width(), place.height(), place.left(), place.top()});
    writeFileBytes(files.background, encodedPicture(backgroundPicture(), PictureFormat::Jpeg));
}

std::optional<StagePlanWindow::Look> StagePlanWindow::readGroupStage(const std::filesystem::path& groupFile)
{
    // Reading uses the Stages folder without creating it.
    const StageFiles files = stageFilesOfGroup(groupFile, stagesFolder());
    // The group's own file, else the stage's default; neither there: nothing to read.
    const auto existing = [](const std::filesystem::path& own,
                              const std::filesystem::path& fallback) -> std::optional<std::filesystem::path> {
        for (const auto& file : {own, fallback}) {
            // Any file that is not missing counts, so a faulty file is taken and its fault
            // reported below; there is no fallback to the default.
            if (checkFile(file).state != FileState::Missing)
                return file;
        }
        return std::nullopt;
    };
    const auto layout = existing(files.layout, stagesFolder() / kDefaultStageLayout);
    const auto picture = existing(files.background, stagesFolder() / kDefaultBackground);
    Look look;
    try {
        if (layout)
            look.place = readStageLayoutFile(*layout);
    } catch (const FileError& error) {
        showNotice(this, "Corvela", program_.frame->describe(error));
        return std::nullopt;
    }
    if (picture) {
        look.background = readPicture(*picture);
        // readPicture has already given the notice.
        if (!look.background)
            return std::nullopt;
    }
    return look;
}

void StagePlanWindow::applyLook(const Look& look)
{
    // The stored place is applied to the parent widget; without a parent, the geometry stays as it
    // is.
    if (look.place && parentWidget())
        parentWidget()->setGeometry(look.place->left, look.place->top, look.place->width, look.place->height);
    fitBackground();
    if (look.background)
        setBackgroundPicture(*look.background);
}

void StagePlanWindow::saveStage()
{
    auto& frame = *program_.frame;
    std::error_code ignored;
    // Errors are ignored here only; the writes below throw FileError.
    std::filesystem::create_directories(stagesFolder(), ignored); // the dialog opens there
    FileDialogRequest request = fileRequest(true, stagesFolder(), pictureFilter(), "jpg");
    request.proposedName = kDefaultBackground;
    const QString chosen = chooseFile(&frame, request);
    if (chosen.isEmpty())
        return;
    const std::filesystem::path picture = backgroundFileName(chosen.toStdString());
    try {
        const std::string bytes = encodedPicture(backgroundPicture(), *pictureFormatOf(picture));
        if (bytes.empty())
            throw FileError(picture, 0, FileFault::NotAPicture);
        writeFileBytes(picture, bytes);
        const QRect place = normalGeometryOf(this);
        writeStageLayoutFile(stageLayoutFileFor(picture), {place.width(), place.height(), place.left(), place.top()});
        // A FileError stops the remaining writes, and the files already written stay.
        for (const auto* each : findChildren<StageIcon*>(Qt::FindDirectChildrenOnly))
            writeIconFiles(each->device());
    } catch (const FileError& error) {
        showNotice(this, "Corvela", frame.describe(error));
    }
}

} // namespace corvela
