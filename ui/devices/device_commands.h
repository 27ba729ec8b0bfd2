#pragma once
// The frame's device menu: making, saving, loading and deleting devices, the save panel, and
// the device group loaded at start (standard.grg).

#include <QWidget>

#include <filesystem>
#include <functional>

class QListWidget;
class QRadioButton;
class QMenu;

namespace corvela {

struct Program;
struct DeviceFileContent;

// The frame's save panel: the devices, "one device" or "all devices", and "&Ok".
class DeviceSavePanel : public QWidget {
    Q_OBJECT
public:
    explicit DeviceSavePanel(Program& program);
    // Lists the devices, the first chosen, and shows the panel.
    void open();
    QListWidget* list() const { return list_; }
    QRadioButton* singleDevice() const { return single_; }
    QRadioButton* allDevices() const { return all_; }

private:
    void confirm();

    Program& program_;
    QListWidget* list_;
    QRadioButton* single_;
    QRadioButton* all_;
};

class MainFrame;

// The delete entry of a device's menus: "Gerät &löschen" in German, else slot 132 and the
// device menu's caption.
QString deleteDeviceCaption(const MainFrame& frame);
// "<name> löschen ?" in German, "Delete <name> ?" and the like otherwise.
QString deleteDeviceQuestion(const MainFrame& frame, const QString& name);

class DeviceCommands : public QObject {
    Q_OBJECT
public:
    explicit DeviceCommands(Program& program);

    // "&Neues Gerät": asks for the name, then for the channels.
    void newDevice();
    void openSavePanel();
    // Saves one device with a save dialog, or all of them into their own files beside a device group.
    void saveDevice(int number);
    void saveAllDevices();
    void loadDevice();
    void loadDeviceGroup();
    // Loads the devices standard.grg in the working folder names; nothing when there is none.
    void loadStandardDevices();
    // Asks, then deletes the device with its window and menu entry.
    void deleteDevice(int number);
    // Deletes the device with its window, menu entry and stage icon, without asking.
    void removeDevice(int number);
    void deviceRenamed(int number);
    void showDevice(int number);

    // Reads the devices a device group file names, all before any is made; false when one is
    // faulty (the operator was told, nothing changed). applyFirst runs once all were read.
    bool loadDevicesOf(const std::filesystem::path& groupFile, const std::function<void()>& applyFirst = {});
    // Makes the device's window, its menu entry and stage icon, and shows it; 0 when none was made.
    // `file` is the device file it was read from.
    int createDevice(const DeviceFileContent& content, const std::filesystem::path& file = {});

private:
    // Whether a present device was read from or saved to this device file.
    bool deviceFromFileLoaded(const std::filesystem::path& file) const;
    void recordFunctions(const QString& fileName, const DeviceFileContent& content);
    QMenu* deviceMenu() const;

    Program& program_;
    DeviceSavePanel* panel_;
    bool nextAreaVisible_ = false; // new devices show their area as the last device file loaded did
};

} // namespace corvela
