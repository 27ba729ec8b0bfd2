#pragma once
// The ten group windows' setups as the group file keeps them.

#include "app/window_state.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace corvela {

inline constexpr int kGroupCount = 10;

// A colour as the files keep it: red in the low byte, then green, then blue.
using ColourNumber = std::uint32_t;
inline constexpr ColourNumber kLargestColour = 0xFFFFFF;


struct WindowPlace {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int state = kWindowNormal;
    bool operator==(const WindowPlace&) const = default;
};

// What a group window or a device window drives: its channels, one fader each, and the two
// channels of its trackball area.
struct FaderWindowSetup {
    std::string name;            // the window caption
    std::vector<int> channels;   // fader 1 first
    int xChannel = 0;            // trackball channels; 0: none
    int yChannel = 0;
    ColourNumber areaColour = 0; // black
    bool areaVisible = true;
    bool operator==(const FaderWindowSetup&) const = default;
};

struct GroupSetup : FaderWindowSetup {
    WindowPlace place;
    bool operator==(const GroupSetup&) const = default;
};

// The channels as a channel list is kept and saved: joined by commas, "0" for none.
std::string channelListText(const std::vector<int>& channels);

using GroupSetups = std::array<GroupSetup, kGroupCount>;

// "G1" .. "G10" with no channels.
GroupSetups initialGroupSetups();

} // namespace corvela
