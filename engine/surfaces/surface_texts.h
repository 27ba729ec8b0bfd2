#pragma once
// The texts of the control surface window and its messages, in the four languages.

#include "app/language.h"
#include "surfaces/surface_bindings.h"
#include "surfaces/surface_controller.h"

#include <string>

namespace corvela {

enum class SurfaceText {
    WindowTitle,
    MidiInput,
    MidiOutput,
    NoPort,
    MidiSystem,   // %1 ALSA or JACK
    NoMidiSystem, // neither could be reached
    MidiModuleMissing, // what the loader said follows on a line of its own
    OscOn,
    OscPort,
    Apply,
    Bindings,
    Target,
    Number,
    Learn,
    Remove,
    Learning,    // %1 the control
    Learned,     // %1 the binding
    PortOpen,    // %1 port
    PortMissing, // %1 port: waiting for it
    PortGone,    // %1 port: vanished
    OscListening, // %1 port
    OscCannotListen,
    NotSaved,
    NotLoaded,
    MalformedOsc,
    UnknownOscAddress,
    BadOscValue,
    LearnMenu,   // the fader pop-up menus' entry
    Locked,
    NameNotStorable, // %1 the port
    OscFromEverywhere,
    OscFromThisComputer,
    OscAllowedClients,
    OscClientRefused, // %1 the client's address
    OscNotAnAddress,  // %1 what was typed
};

const std::string& surfaceText(Language language, SurfaceText text);
// "%1" replaced.
std::string surfaceText(Language language, SurfaceText text, const std::string& value);

// A target's name ("Console fader", "Sequence table start/stop").
const std::string& surfaceTargetName(Language language, SurfaceTarget target);
// A control with its numbers: "Console fader 3", "Group 2 fader 5", "Sequence table B start/stop".
std::string surfaceControlName(Language language, const SurfaceControl& control);
// A binding: "CC 7 ch 1 → Console fader 3".
std::string surfaceBindingName(Language language, const SurfaceBinding& binding);
std::string surfaceProblemText(Language language, SurfaceProblem problem, const std::string& detail);

} // namespace corvela
