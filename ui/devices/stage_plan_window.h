#pragma once
// The stage plan ("Stage"): a picture of the stage with one icon ("Fixture" and the device
// number) per device. Icons are dragged with Ctrl held or after a double click, arranged in a
// row, given their own pictures, and their menu puts a named value of the device's channels on
// its channel. The plan is saved with "Bühne &speichern" and with a device group.

#include "devices/groups.h"
#include "devices/stage_plan.h"

#include <QImage>
#include <QLabel>
#include <QPointer>

#include <filesystem>
#include <optional>

class QMenu;

namespace corvela {

struct Program;
class StagePlanWindow;

// One device's icon: its picture shown centred and in proportion, its device name as hint.
class StageIcon : public QLabel {
    Q_OBJECT
public:
    StageIcon(StagePlanWindow& stage, int device);
    int device() const { return device_; }
    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& picture);
    // Draggable from the next press on, and drawn opaque meanwhile.
    void makeDraggable(bool draggable);
    bool draggable() const { return draggable_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    StagePlanWindow& stage_;
    int device_;
    QImage picture_;
    bool draggable_ = false;
    bool dragging_ = false;
    QPoint startPlace_;
};

class StagePlanWindow : public QWidget {
    Q_OBJECT
public:
    explicit StagePlanWindow(Program& program);

    // A device's icon: placed by its position file if there is one, its picture from the Stages
    // or Fixtures folder, else the default picture.
    void addIcon(int device, const QString& name);
    void removeIcon(int device);
    void renameIcon(int device, const QString& name);
    StageIcon* icon(int device) const;
    QLabel* background() const { return background_; }
    int selectedDevice() const { return selected_; }

    // The stage menu.
    void arrangeIcons();
    void askRemoveSelectedIcon();
    void chooseBackground();
    void saveStage();
    // The icon menu's "load icon": a picture file becomes the icon's picture.
    void chooseIconPicture(int device);

    // The icon's position file and picture in the data folder's Stages folder (throws FileError).
    void writeIconFiles(int device) const;
    // A device group's stage: its layout file and background picture (throws FileError).
    void writeGroupStage(const std::filesystem::path& groupFile) const;
    // What a device group's stage files hold, read whole before anything changes; nothing when
    // one is faulty (the operator was told).
    struct Look {
        std::optional<WindowPlace> place;
        std::optional<QImage> background;
    };
    std::optional<Look> readGroupStage(const std::filesystem::path& groupFile);
    void applyLook(const Look& look);

    QSize sizeHint() const override { return {720, 520}; }

    // Called by the icons.
    void iconPressed(StageIcon* icon, const QPoint& grab);
    void iconDropped(StageIcon* icon, const QPoint& dropPoint);
    void openIconMenu(StageIcon* icon, const QPoint& globalPosition);
    const QPoint& grabPoint() const { return grab_; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::filesystem::path stagesFolder() const;
    // The Stages folder, made when missing (throws FileError).
    std::filesystem::path madeStagesFolder() const;
    // The data folder first, then the previous data folder, each once.
    std::vector<std::filesystem::path> pictureRoots() const;
    // The picture a file holds; a notice and nothing when it cannot be read.
    std::optional<QImage> readPicture(const std::filesystem::path& file);
    void fitBackground();
    void setBackgroundPicture(const QImage& picture);
    // The picture behind the stage: the operator's, else the built-in one, drawn only when the
    // stage is first shown or saved (most shows never open it).
    QImage backgroundPicture() const;

    Program& program_;
    QLabel* background_;
    QLabel* template_;
    QMenu* stageMenu_;
    QPointer<QMenu> iconMenu_;
    QImage backgroundPicture_; // null: the built-in picture
    int selected_ = 0;
    QPoint grab_;
    bool toldDefaultMissing_ = false;
};

// A picture's bytes in a format (throws nothing; empty when the picture cannot be encoded).
std::string encodedPicture(const QImage& picture, PictureFormat format);

} // namespace corvela
