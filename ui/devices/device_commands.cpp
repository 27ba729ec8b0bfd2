/*
 * Carries out the device menu: making, saving, loading and deleting devices. createDevice is the
 * one path that enters a device in program_.devices, registers its DeviceWindow in
 * program_.deviceWindows, adds a menu action named "G_<number>" and a stage plan icon;
 * removeDevice takes all four away again. Loading applies a file's functions to the desk before
 * the device is made, then records the file as a row of the libraries window. DeviceSavePanel
 * lists the devices and, on Ok, calls back into saveDevice or saveAllDevices. After any dialog or
 * question, the device is looked up again, because the wait can let it be removed.
 */
#include "devices/device_commands.h"

#include "app/extra_texts.h"
#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "app/show_commands.h"
#include "app/storable_text.h"
#include "app/texts.h"
#include "console/libraries_window.h"
#include "console/main_console.h"
#include "devices/device_files.h"
#include "devices/device_window.h"
#include "devices/stage_plan_window.h"
#include "files/line_text.h"
#include "files/text_file.h"
#include "scenes/sequence_files.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvela {

DeviceSavePanel::DeviceSavePanel(Program& program) : program_(program)
{
    setObjectName("SavePanel");
    setWindowTitle("Corvela");
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName("saveList");
    single_ = new QRadioButton("Einzelgerät speichern", this);
    single_->setObjectName("saveSingleDevice");
    single_->setChecked(true);
    all_ = new QRadioButton("Alle Geräte speichern", this);
    all_->setObjectName("saveAllDevices");
    auto* ok = new QPushButton("&Ok", this);
    ok->setObjectName("saveok");
    for (QWidget* control : std::initializer_list<QWidget*>{list_, single_, all_, ok})
        layout->addWidget(control);
    connect(ok, &QPushButton::clicked, this, [this] { confirm(); });
    // The radio buttons' texts are the frame's.
    connect(program.frame, &MainFrame::languageChanged, this, [this](Language language) {
        applyTexts(this, {this}, windowAssignments(language, "DMXMDI"));
    });
    resize(260, 260);
}

void DeviceSavePanel::open()
{
    list_->clear();
    // Each item keeps the device number in UserRole, so the save goes by number, even when two
    // devices share a name.
    for (const auto& [number, device] : program_.devices.devices()) {
        auto* item = new QListWidgetItem(QString::fromStdString(device.name), list_);
        item->setData(Qt::UserRole, number);
    }
    // With no devices this selects nothing; confirm then finds no current item and saves nothing
    // in single mode.
    list_->setCurrentRow(0);
    program_.frame->showChildWindow(this);
}

void DeviceSavePanel::confirm()
{
    // The panel sits in a frame child window, so hiding the parent closes it before the file
    // dialog opens.
    parentWidget()->hide();
    if (all_->isChecked()) {
        program_.deviceCommands->saveAllDevices();
    } else if (const auto* item = list_->currentItem()) {
        program_.deviceCommands->saveDevice(item->data(Qt::UserRole).toInt());
    }
}

QString deleteDeviceCaption(const MainFrame& frame)
{
    const auto* deviceMenu = frame.findChild<QMenu*>("menuDevice");
    // German uses a fixed caption. Other languages join the delete word with the device menu's
    // title, or use the word alone when no menu is found.
    return frame.language() == Language::German ? QStringLiteral("Gerät &löschen")
                                                : frame.text(Slot::DeleteWord) + (deviceMenu ? deviceMenu->title() : QString());
}

QString deleteDeviceQuestion(const MainFrame& frame, const QString& name)
{
    // Only the word order differs: German puts the name before the word.
    return frame.language() == Language::German ? name + frame.text(Slot::DeleteWord) + " ?"
                                                : frame.text(Slot::DeleteWord) + name + " ?";
}

DeviceCommands::DeviceCommands(Program& program) : QObject(program.frame), program_(program)
{
    setObjectName("DeviceCommands");
    panel_ = new DeviceSavePanel(program);
    // The panel's child window stays hidden until open() shows it.
    program.frame->addChildWindow(panel_)->hide();
}

QMenu* DeviceCommands::deviceMenu() const
{
    return program_.frame->findChild<QMenu*>("menuDevice");
}

void DeviceCommands::newDevice()
{
    auto& frame = *program_.frame;
    // Checked before asking for a name, so the operator types nothing that cannot be used;
    // devices.add checks the limit again.
    if (program_.devices.made() >= kMostDevices) {
        showNotice(&frame, "Corvela", qtText(extraText(frame.language(), ExtraText::TooManyDevices)));
        return;
    }
    const QString answer = askStorableName(frame, frame.text(Slot::NewDeviceTitle), frame.text(Slot::NewDeviceNamePrompt),
        qtText(extraText(frame.language(), ExtraText::NewDeviceNamePreset)) + QString::number(program_.devices.made() + 1));
    if (answer == kCancelAnswer)
        return;
    DeviceFileContent content;
    content.device.name = storableName(answer.toStdString());
    // A new device shows its area as the last loaded device file did.
    content.device.areaVisible = nextAreaVisible_;
    const int number = createDevice(content);
    // Channels are asked for only when a window was registered under the returned number.
    if (const auto made = program_.deviceWindows.find(number); made != program_.deviceWindows.end())
        made->second->askChannels();
}

int DeviceCommands::createDevice(const DeviceFileContent& content, const std::filesystem::path& file)
{
    auto& frame = *program_.frame;
    const auto number = program_.devices.add(content.device, file);
    // add returns nothing when no further device may be made.
    if (!number) {
        showNotice(&frame, "Corvela", qtText(extraText(frame.language(), ExtraText::TooManyDevices)));
        return 0;
    }
    auto* window = new DeviceWindow(program_, *number);
    program_.deviceWindows[*number] = window;
    auto* child = frame.addChildWindow(window);
    // A device without a stored place starts at 10,10; a stored one is placed after showing,
    // below.
    if (!content.place)
        child->move(10, 10);

    QMenu* menu = deviceMenu();
    // The separator is added only once. The lookup by name keeps a second one out when all devices
    // were deleted and new ones made, since removing a device leaves the separator in place.
    if (program_.devices.devices().size() == 1 && !menu->findChild<QAction*>("deviceSeparator"))
        menu->addSeparator()->setObjectName("deviceSeparator");
    auto* entry = menu->addAction(QString::fromStdString(content.device.name));
    // deviceRenamed and removeDevice find the entry again by this object name.
    entry->setObjectName(QStringLiteral("G_%1").arg(*number));
    connect(entry, &QAction::triggered, this, [this, device = *number] { showDevice(device); });
    // The QPointer becomes null if the child window is destroyed during addIcon, which is how the
    // check below sees it.
    const QPointer<QMdiSubWindow> placed(child);
    program_.stagePlan->addIcon(*number, QString::fromStdString(content.device.name));
    // Found again: a notice of the stage plan may have let the device go meanwhile.
    if (!placed)
        return 0;
    frame.showChildWindow(window);
    if (content.place) // after showing, which would move it back inside the frame
        child->setGeometry(content.place->left, content.place->top, content.place->width, content.place->height);
    return *number;
}

void DeviceCommands::showDevice(int number)
{
    const auto window = program_.deviceWindows.find(number);
    if (window != program_.deviceWindows.end())
        program_.frame->showChildWindow(window->second);
}

void DeviceCommands::deviceRenamed(int number)
{
    // The registry is updated first; the menu entry and the icon then take the stored name.
    program_.devices.renamed(number);
    const DeviceSetup* device = program_.devices.find(number);
    auto* entry = deviceMenu()->findChild<QAction*>(QStringLiteral("G_%1").arg(number));
    if (device && entry)
        entry->setText(QString::fromStdString(device->name));
    if (device)
        program_.stagePlan->renameIcon(number, QString::fromStdString(device->name));
}

void DeviceCommands::deleteDevice(int number)
{
    auto& frame = *program_.frame;
    const DeviceSetup* device = program_.devices.find(number);
    if (!device)
        return;
    const QString question = deleteDeviceQuestion(frame, QString::fromStdString(device->name));
    // "1" is the answer for yes; any other answer leaves the device in place.
    if (frame.ask(PromptType::YesNoTitled, frame.text(Slot::ConfirmationTitle), question) != "1")
        return;
    // Found again: it may have gone while the question was open.
    removeDevice(number);
}

void DeviceCommands::removeDevice(int number)
{
    const auto window = program_.deviceWindows.find(number);
    // Both the registry entry and the window must exist, so a second call for the same number does
    // nothing.
    if (!program_.devices.find(number) || window == program_.deviceWindows.end())
        return;
    // Deleting a null pointer does nothing, so a missing menu entry is no problem.
    delete deviceMenu()->findChild<QAction*>(QStringLiteral("G_%1").arg(number));
    program_.stagePlan->removeIcon(number);
    // The child window is taken before the erase, which invalidates the iterator.
    QWidget* child = window->second->parentWidget();
    program_.deviceWindows.erase(window);
    program_.devices.remove(number);
    if (auto* closing = qobject_cast<ChildWindow*>(child))
        closing->allowClose();
    child->hide();
    // deleteLater leaves the destruction to the event loop, so the window's own menu command that
    // led here returns first.
    child->deleteLater();
}

void DeviceCommands::openSavePanel()
{
    panel_->open();
}

void DeviceCommands::saveDevice(int number)
{
    auto& frame = *program_.frame;
    const DeviceSetup* device = program_.devices.find(number);
    if (!device)
        return;
    FileDialogRequest request = fileRequest(true, program_.directories.data, frame.text(Slot::DeviceFilter), "grt");
    // The file stem comes from the registry, so the dialog proposes "<stem>.grt".
    request.proposedName = QString::fromStdString(program_.devices.fileStem(number)) + ".grt";
    const QString path = chooseFile(&frame, request);
    device = program_.devices.find(number); // found again after the dialog
    const auto window = program_.deviceWindows.find(number);
    if (path.isEmpty() || !device || window == program_.deviceWindows.end())
        return;
    try {
        writeDeviceFile(path.toStdString(), *device, program_.desk, window->second->place());
        // The path is recorded only after the write succeeded; deviceFromFileLoaded later
        // recognises the device by it.
        program_.devices.savedTo(number, path.toStdString());
        program_.stagePlan->writeIconFiles(number);
    } catch (const FileError& error) {
        showNotice(&frame, "Corvela", frame.describe(error));
    }
}

void DeviceCommands::saveAllDevices()
{
    auto& frame = *program_.frame;
    const FileDialogRequest request =
        fileRequest(true, program_.directories.data, frame.text(Slot::DeviceGroupFilter), "grg");
    const QString path = chooseFile(&frame, request);
    if (path.isEmpty())
        return;
    // Every device its own files in the data folder, named by its own stem: two of one name apart.
    std::vector<std::filesystem::path> files;
    try {
        for (const auto& [number, device] : program_.devices.devices()) {
            // Unlike the group file, each device file's path is not chosen: it is formed from the
            // data folder and the device's stem.
            const auto file = deviceFileOf(program_.directories.data, program_.devices.fileStem(number), DeviceFileKind::Device);
            writeDeviceFile(file, device, program_.desk, program_.deviceWindows.at(number)->place());
            program_.devices.savedTo(number, file);
            files.push_back(file);
            program_.stagePlan->writeIconFiles(number);
        }
        // The group file is written last. A FileError part way leaves the device files written so
        // far saved and recorded, but no group file.
        writeDeviceGroupFile(path.toStdString(), files);
        program_.stagePlan->writeGroupStage(path.toStdString());
        showPartSaved(program_, ShowPartKind::Devices);
    } catch (const FileError& error) {
        showNotice(&frame, "Corvela", frame.describe(error));
    }
}

void DeviceCommands::recordFunctions(const QString& fileName, const DeviceFileContent& content)
{
    // The loaded libraries show what the file set, so its functions can be seen and removed there.
    std::vector<int> channels;
    // One channel per function block, in file order; repeated channels stay in the list.
    for (const auto& block : content.functions)
        channels.push_back(block.channel);
    // The libraries window may not exist; the record is then dropped.
    if (program_.libraries)
        program_.libraries->addRow(fileName, channels);
}

void DeviceCommands::loadDevice()
{
    auto& frame = *program_.frame;
    const FileDialogRequest request =
        fileRequest(false, program_.directories.data, frame.text(Slot::DeviceFilter), "grt");
    const QString path = chooseFile(&frame, request);
    if (path.isEmpty())
        return;
    try {
        const DeviceFileContent content = readDeviceFile(path.toStdString());
        // The functions reach the desk before the device is made, and stay applied even when
        // createDevice makes nothing.
        applyDeviceFunctions(program_.desk, content.functions);
        nextAreaVisible_ = content.device.areaVisible;
        // A library row is recorded only for a device that was made.
        if (createDevice(content, path.toStdString()))
            recordFunctions(QFileInfo(path).fileName(), content);
    } catch (const FileError& error) {
        showNotice(&frame, "Corvela", frame.describe(error));
    }
    // The main console is redrawn on every path, a failed read included, since the desk may have
    // changed.
    program_.mainConsole->redraw();
}

void DeviceCommands::loadDeviceGroup()
{
    auto& frame = *program_.frame;
    const FileDialogRequest request =
        fileRequest(false, program_.directories.data, frame.text(Slot::DeviceGroupFilter), "grg");
    const QString path = chooseFile(&frame, request);
    if (path.isEmpty())
        return;
    // The stage's window place and background, read whole first, are shown with the devices.
    const auto look = program_.stagePlan->readGroupStage(path.toStdString());
    // Without a stage look from the group file, no device of the group is loaded.
    if (look)
        loadDevicesOf(path.toStdString(), [this, &look] { program_.stagePlan->applyLook(*look); });
}

void DeviceCommands::loadStandardDevices()
{
    const auto standard = program_.directories.working / "standard.grg";
    // Any other state of the file, absent or otherwise, loads nothing and tells no one.
    if (checkFile(standard).state == FileState::Present)
        loadDevicesOf(standard);
}

bool DeviceCommands::loadDevicesOf(const std::filesystem::path& groupFile, const std::function<void()>& applyFirst)
{
    auto& frame = *program_.frame;
    const QString notLoaded = qtText(extraText(frame.language(), ExtraText::DevicesNotLoaded));
    std::vector<std::pair<DeviceFileContent, std::filesystem::path>> contents;
    QStringList missing;
    try {
        // A FileError from the group file or from any device file ends the whole load before a
        // single device is made.
        for (const auto& written : readDeviceGroupFile(groupFile)) {
            // Only regular files are opened: the data folder first, then beside the group file.
            const auto found = findNamedFile(written, {program_.directories.data, groupFile.parent_path()});
            if (!found) {
                // A file that cannot be found does not stop the load; the names are reported
                // together at the end.
                missing << QString::fromStdString(written);
                continue;
            }
            contents.emplace_back(readDeviceFile(*found), *found);
        }
    } catch (const FileError& error) {
        showNotice(&frame, "Corvela", notLoaded + "\n" + frame.describe(error));
        return false;
    }
    // The same group loaded again: copies only when the operator wants them.
    const auto loadedAlready = [&] {
        // Counts the read files whose canonical path matches the source of a present device.
        return std::count_if(contents.begin(), contents.end(), [&](const auto& read) { return deviceFromFileLoaded(read.second); });
    };
    if (const auto loaded = loadedAlready(); loaded > 0) {
        const QString question = qtText(extraText(frame.language(), ExtraText::DevicesLoadedAlready)).arg(loaded);
        const bool copies = frame.ask(PromptType::YesNoTitled, frame.text(Slot::ConfirmationTitle), question) == "1";
        // Found again after the question: devices may have come or gone meanwhile.
        if (!copies) {
            // When every file was loaded already and no copies are wanted, the function returns
            // before applyFirst, so the stage look is not applied either.
            std::erase_if(contents, [&](const auto& read) { return deviceFromFileLoaded(read.second); });
            if (contents.empty())
                return true;
        }
    }
    if (applyFirst)
        applyFirst();
    for (const auto& [content, file] : contents) {
        applyDeviceFunctions(program_.desk, content.functions);
        nextAreaVisible_ = content.device.areaVisible;
        // The first device that cannot be made ends the loop; its functions were already applied,
        // and the files after it are neither applied nor made.
        if (!createDevice(content, file))
            break;
        // The library row is named by the file name alone, without its folder.
        recordFunctions(QString::fromStdString(file.filename().string()), content);
    }
    program_.mainConsole->redraw();
    if (!missing.isEmpty())
        showNotice(&frame, "Corvela", qtText(extraText(frame.language(), ExtraText::DeviceFilesMissing)).arg(missing.join("\n")));
    return true;
}

bool DeviceCommands::deviceFromFileLoaded(const std::filesystem::path& file) const
{
    std::error_code ignored;
    // Canonical forms let a relative path, or one with "..", match the same file reached another
    // way.
    const auto wanted = std::filesystem::weakly_canonical(file, ignored);
    for (const auto& [number, device] : program_.devices.devices()) {
        const auto source = program_.devices.sourceFile(number);
        // A device made new, with no source file, never matches.
        if (!source.empty() && std::filesystem::weakly_canonical(source, ignored) == wanted)
            return true;
    }
    return false;
}

} // namespace corvela
