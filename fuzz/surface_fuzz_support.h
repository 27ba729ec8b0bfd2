#pragma once
// What the control surfaces' fuzz targets hand their input to: a desk and a beat listener that
// hold nothing but check that what reaches them is in range.

#include "fuzz_support.h"
#include "surfaces/surface_controller.h"

namespace corvela::fuzz {

struct QuietDesk : SurfaceDesk {
    int level = 0;
    bool on = false;
    void setFaderLevel(const SurfaceControl&, int value) override
    {
        require(value >= 0 && value <= 255, "a level outside 0..255 reaches the desk");
        level = value;
    }
    void press(const SurfaceControl&) override { on = !on; }
    void release(const SurfaceControl&) override {}
    std::optional<int> faderLevel(const SurfaceControl&) const override { return level; }
    bool lit(const SurfaceControl&) const override { return on; }
};

struct NoBeats : BeatListener {
    void beat(const BeatEvent& event) override { require(event.bpm >= 0, "a negative tempo"); }
};

} // namespace corvela::fuzz
