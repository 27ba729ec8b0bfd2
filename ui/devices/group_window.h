#pragma once
// One of the ten group windows G1..G10: up to 20 faders over chosen channels and a trackball
// area for two of them.

#include "devices/fader_window.h"

namespace corvela {

class GroupWindow : public FaderWindow {
    Q_OBJECT
public:
    GroupWindow(Program& program, int group);

    int group() const { return group_; }
    GroupSetup& groupSetup();
    // Takes the window's place and state into the setup (before a save).
    void keepPlace();

protected:
    FaderWindowSetup* setup() override { return &groupSetup(); }
    void placeColumns() override;
    void nameChanged() override;

private:
    int group_;
};

} // namespace corvela
