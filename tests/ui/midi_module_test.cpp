// The MIDI system's libraries (RtMidi, JACK, ALSA) come with the module corvela-midi, loaded the
// first time MIDI is needed: a desk that wants no MIDI port never carries them.

#include "program_fixture.h"

#include "surfaces/control_surfaces_window.h"
#include "surfaces/surface_texts.h"

#include <functional>

namespace corvela::testing {
namespace {

class MidiModuleTest : public ProgramTest {
protected:
    static bool midiLoaded() { return libraryLoaded("librtmidi") || libraryLoaded("libjack"); }
    ControlSurfacesWindow& window() { return *program->surfaces; }

    // Starts a desk that wants no MIDI port, checks nothing loads MIDI, then needs it once.
    void expectLoadedOnlyBy(const std::function<void()>& firstNeed)
    {
        // A library once loaded stays: only a process that loaded none can tell (CTest runs each
        // test in a process of its own).
        if (midiLoaded())
            GTEST_SKIP() << "MIDI was loaded by an earlier test of this process";
        start();
        EXPECT_FALSE(libraryLoaded("corvela-midi")) << "a desk that wants no MIDI port carries no MIDI libraries";
        EXPECT_FALSE(midiLoaded());

        // Nothing that runs without a port wanted asks the MIDI system: the reconnect every two
        // seconds, the batches handled, the feedback sent, a port chosen as none.
        runFor(2200);
        window().handleWaiting();
        window().sendFeedback();
        window().midi().chooseInput("");
        window().midi().chooseOutput("");
        EXPECT_FALSE(window().midi().reconnect());
        EXPECT_FALSE(midiLoaded());

        firstNeed();
        EXPECT_TRUE(libraryLoaded("corvela-midi"));
        EXPECT_TRUE(libraryLoaded("librtmidi"));
        EXPECT_TRUE(libraryLoaded("libjack"));
        EXPECT_EQ(window().midi().moduleProblem(), "");
    }
};

TEST_F(MidiModuleTest, TheMidiLibrariesAreLoadedOnlyWhenTheSurfacesWindowFirstListsThePorts)
{
    expectLoadedOnlyBy([this] { frame().menuItem("menuControlSurfaces")->trigger(); });
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(window().isVisible());
    // The window says which system it lists, or that there is none here; never a module missing.
    const auto shown = window().findChild<QLabel*>("MidiSystem")->text().toStdString();
    EXPECT_TRUE(shown == surfaceText(Language::German, SurfaceText::NoMidiSystem) || shown.starts_with("MIDI über "))
        << shown;
}

TEST_F(MidiModuleTest, TheMidiLibrariesAreLoadedOnlyWhenAPortIsFirstChosen)
{
    expectLoadedOnlyBy([this] { window().midi().chooseOutput("Pads:Pads MIDI 1"); });
    if (IsSkipped() || HasFatalFailure())
        return;
    EXPECT_FALSE(window().isVisible());
}

} // namespace
} // namespace corvela::testing
