#pragma once
// The pop-up menu of a channel fader, the same on the console, the group windows and the device
// windows: the channel's function name, its named values, "add a value", "rename" and, where the
// window has it, "Override" (sequences leave the channel alone).

#include "surfaces/surface_bindings.h"

#include <QPointer>

#include <optional>

class QMenu;
class QPoint;
class QString;
class QWidget;

namespace corvela {

struct Program;
class ChannelFader;

// Replaces the owner's previous menu (kept in `menu`) and opens it at the position.
void openFaderMenu(Program& program, QWidget* owner, QPointer<QMenu>& menu, int channel, ChannelFader* fader,
    bool withOverride, const QPoint& globalPosition, const std::optional<SurfaceControl>& learnable = std::nullopt);

// Asks for a named value of the channel and stores it; the fader, if it is still there after
// the questions, shows the new value.
void askNamedValue(Program& program, QWidget* parent, int channel, QPointer<ChannelFader> fader);
// Asks for the channel's function name; false when the operator cancelled.
bool askChannelName(Program& program, int channel);

} // namespace corvela
