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
    SurfaceControl surfaceFader(int number) const override { return {SurfaceTarget::GroupFader, group_, number}; }
    void placeColumns() override;
    void nameChanged() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the columns and the status bar for a window of the given size: at the laid-out
    // size as designed, otherwise scaled by the window's width beside the trackball area and by
    // its height.
    void arrangeColumns(int width, int height);

    int group_;
    int naturalWidth_ = 0; // laid-out width beside the trackball area: what the scaling starts from
    int statusWidth_ = 0;
};

} // namespace corvela
