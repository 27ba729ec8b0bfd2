#pragma once
// A device window ("Geraet" and the device number): up to 60 faders over the device's channels,
// in two rows of 30, and a trackball area for its pan and tilt.

#include "devices/fader_window.h"

namespace corvela {

class DeviceWindow : public FaderWindow {
    Q_OBJECT
public:
    DeviceWindow(Program& program, int number);

    int number() const { return number_; }
    // The window's place as the device file keeps it.
    WindowPlace place() const;

protected:
    FaderWindowSetup* setup() override;
    SurfaceControl surfaceFader(int column) const override { return {SurfaceTarget::DeviceFader, number_, column}; }
    void placeColumns() override;
    void nameChanged() override;
    QString nameTitle() const override;
    QString namePrompt() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The window menu's captions are those of group window G1's menu, in the current language.
    void takeMenuCaptions();

    int number_;
    QAction* deleteItem_ = nullptr;
};

} // namespace corvela
