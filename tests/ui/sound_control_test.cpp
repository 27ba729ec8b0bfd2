/*
 * Tests the sound-control window: its controls and languages, the band and channel editors,
 * beat-driven stepping of sequence tables, capture failures, silence detection and re-reading its
 * settings file. Most tests swap the real sound input for FakeSoundInput through
 * setSoundInputFactory, so each test hands over sample blocks and checks the desk levels, the
 * table row and the window state. PulseDrumTest instead starts a private PulseAudio server whose
 * default source is a named pipe. A feeder thread writes a decoded drum pattern into that pipe in
 * real time while the window records through the real input. The last test checks that the sound
 * libraries are only loaded once recording first starts.
 */
#include "drum_pattern.h"
#include "program_fixture.h"

#include "app/password_window.h"
#include "scenes/sequence_table_window.h"
#include "sound/sound_control_window.h"
#include "sound/sound_input.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QSlider>
#include <QTableWidget>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace corvela::testing {
namespace {

// Stands in for the sound card: the test hands over the samples.
class FakeSoundInput final : public SoundInput {
public:
    // Points to the input that last started successfully, so a test can push samples through it;
    // the destructor clears it again.
    static inline FakeSoundInput* current = nullptr;
    static inline QString refusal; // start fails with this when set
    // Makes start fail even when refusal is empty, in which case the failure text handed back is
    // empty.
    static inline bool noDevice = false;
    // Records the sample rate of the last start call, including calls that fail.
    static inline int rate = 0;
    // Counts stop calls across all instances; SetUp resets it because the static outlives each
    // test.
    static inline int stops = 0;

    // Clears the shared pointer only if it still refers to this instance, so a newer started input
    // is left in place.
    ~FakeSoundInput() override
    {
        if (current == this)
            current = nullptr;
    }
    // Stores the requested rate first, so a test can read the rate even after a refused start.
    bool start(int sampleRate, QString& failure) override
    {
        rate = sampleRate;
        // A refused start leaves current unchanged, so a test can check that nothing runs.
        if (noDevice || !refusal.isEmpty()) {
            failure = refusal;
            return false;
        }
        // Only a successful start makes this instance the one the test plays into.
        current = this;
        return true;
    }
    void stop() override { ++stops; }
    // Wraps the bytes as a QByteArray and emits recorded, as a real input does when it delivers a
    // captured block.
    void play(const std::vector<std::uint8_t>& samples)
    {
        emit recorded(QByteArray(reinterpret_cast<const char*>(samples.data()), static_cast<qsizetype>(samples.size())));
    }
};

// Fixture for the window tests. It swaps in the fake input for the length of each test and gives
// lookups for the window's named child widgets.
class SoundControlWindowTest : public ProgramTest {
protected:
    // Holds the factory that was installed before SetUp, so TearDown and the real-server tests can
    // put it back.
    SoundInputFactory previousInput;
    // The fake's settings are statics, so they are reset here; otherwise a refusal or stop count
    // left by an earlier test would carry over.
    void SetUp() override
    {
        ProgramTest::SetUp();
        FakeSoundInput::refusal.clear();
        FakeSoundInput::noDevice = false;
        FakeSoundInput::stops = 0;
        // Every input the program makes during the test is a fresh FakeSoundInput.
        previousInput = setSoundInputFactory([] { return std::make_unique<FakeSoundInput>(); });
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
        // Runs after the program is torn down, so the fake factory stays installed until the
        // program is gone.
        setSoundInputFactory(previousInput);
    }
    SoundControlWindow& window() { return *program->soundControlWindow; }
    // Finds a child by object name. A missing widget fails the test with its name but still
    // returns null.
    template <typename T = QWidget> T* soundControl(const char* name)
    {
        auto* found = window().findChild<T*>(name);
        // EXPECT rather than ASSERT, so a single lookup can report every missing name in a loop.
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Opens the window the way a user does. It fails if the menu item is missing or disabled, or
    // if the window does not show.
    void openThroughMenu()
    {
        QAction* item = frame().menuItem("menuSoundControl");
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
        ASSERT_TRUE(window().isVisible());
    }
    // A block with one loud sample (a beat at the default threshold) or silence.
    static std::vector<std::uint8_t> block(bool loud)
    {
        // Every sample starts at the silent value. For a loud block only sample 100 is raised to
        // 250.
        std::vector<std::uint8_t> samples(kAnalysisSamples, kSilentSample);
        if (loud)
            samples[100] = 250;
        return samples;
    }
    // Scene n puts channel n to 180 at once.
    void makeScene(int number)
    {
        // Scene n changes channel n only, with no fade, so a beat that reaches the scene shows at
        // once as desk.level[n] == 180.
        Scene& scene = program->scenes.scene(number);
        scene.name = "beat " + std::to_string(number);
        scene.fadeTime = 0;
        scene.dwellTime = 1000;
        scene.membership[number] = kMember;
        // Stored as 255 - 180 = 75, because the value is a fader position; the desk shows 180 on
        // the channel.
        scene.value[number] = 255 - 180; // a fader position
    }
};

// Checks the defaults in German, then switches to English and checks that labels, combo items and
// the derived tempo text are translated while the current choices stay.
TEST_F(SoundControlWindowTest, OpensFromTheMenuWithItsControlsAndTakesTheLanguage)
{
    start();
    openThroughMenu();
    EXPECT_EQ(window().objectName(), "mcont");
    EXPECT_EQ(window().windowTitle(), "Musiksteuerung per Soundkarte");
    for (const char* name : {"ComboBox2", "Button1", "Button2", "pmeter", "Edit1", "slider", "sl_anz", "Auto", "Taktfader",
             "ko_anz", "Label1", "quadr", "chk_s1", "chk_s4", "CheckBox1", "ChM1", "ChM8", "S_T_L_check", "p50", "p10k",
             "B1_50", "B8_10k", "k1_50", "k8_10k", "SndtoL_Box", "SndtoL2_Box", "Edit2", "Edit3", "Edit22"})
        soundControl(name);
    // A fresh desk records at 44100 Hz, and the stop button stays disabled until a capture runs.
    EXPECT_EQ(soundControl<QComboBox>("ComboBox2")->currentText(), "44100");
    EXPECT_FALSE(soundControl<QPushButton>("Button2")->isEnabled());
    // The tempo text is 60000 / interval: 60000 / 50 = 1200 beats per minute.
    EXPECT_EQ(soundControl<QLabel>("ko_anz")->text(), "50 ms entspricht 1200 Beats/Minute");
    EXPECT_TRUE(soundControl<QCheckBox>("chk_s1")->isChecked());
    EXPECT_FALSE(soundControl<QGroupBox>("SndtoL_Box")->isVisible());
    // A new desk follows the music's beat.
    auto* mode = soundControl<QComboBox>("BeatMode");
    EXPECT_EQ(mode->currentText(), "Beat-Verfolgung");
    EXPECT_EQ(soundControl<QLabel>("BeatTempo")->text(), "--- BPM");
    EXPECT_EQ(soundControl<QLabel>("BeatLampLabel")->text(), "Im Takt");

    // After the switch the label reads 60000 / 118 = 508.47, shown as 508.
    soundControl<QSlider>("Taktfader")->setValue(118);
    frame().menuItem("menuEnglish")->trigger();
    EXPECT_EQ(window().windowTitle(), "Sound control via sound card");
    EXPECT_EQ(soundControl<QCheckBox>("Auto")->text(), "Auto threshold");
    EXPECT_EQ(soundControl<QLabel>("ko_anz")->text(), "118 ms corresponds to 508 beats/minute");
    EXPECT_EQ(mode->itemText(0), "Threshold");
    EXPECT_EQ(mode->currentText(), "Beat tracking");
    EXPECT_EQ(soundControl<QLabel>("InputSilent")->text(), "The input is silent");
    // Index 0 of the mode box is threshold mode, and choosing it writes straight into the
    // settings.
    mode->setCurrentIndex(0);
    EXPECT_EQ(program->soundControl.sound.mode, BeatMode::Threshold);
    soundControl<QSlider>("slider")->setValue(-13);
    EXPECT_EQ(soundControl<QLabel>("sl_anz")->text(), "10");
}

// Clicking a band's frequency or channel button opens its editor box. Return or OK writes the
// band, closes the box and relabels the button.
TEST_F(SoundControlWindowTest, BandAndChannelEditorsSetTheBands)
{
    start();
    openThroughMenu();
    // B5_1000 edits bands[4]: the digit in the button name counts bands from 1.
    QTest::mouseClick(soundControl<QPushButton>("B5_1000"), Qt::LeftButton);
    auto* frequency = soundControl<QLineEdit>("Edit2");
    ASSERT_TRUE(frequency->isVisible());
    EXPECT_EQ(frequency->text(), "0");
    frequency->clear();
    QTest::keyClicks(frequency, "12500");
    auto* factor = soundControl<QLineEdit>("Edit3");
    factor->clear();
    // A comma is accepted as the decimal separator: "0,5" is stored as 0.5.
    QTest::keyClicks(factor, "0,5");
    QTest::keyClick(factor, Qt::Key_Return);
    // Return confirms the editor and hides the box. The button then shows 12500 as "12,5k".
    EXPECT_FALSE(soundControl<QGroupBox>("SndtoL_Box")->isVisible());
    EXPECT_EQ(soundControl<QPushButton>("B5_1000")->text(), "12,5k");
    const SoundBand& band = program->soundControl.sound.bands[4];
    EXPECT_EQ(band.centreFrequency, 12500.0F);
    EXPECT_EQ(band.amplitudeFactor, 0.5F);
    EXPECT_TRUE(notices.isEmpty()) << notices.join("|").toStdString(); // "k" reached no key command

    // A frequency that is no number changes nothing and says so.
    QTest::mouseClick(soundControl<QPushButton>("B2_100"), Qt::LeftButton);
    // Text that does not parse gives one notice quoting the text, and the band keeps its old
    // frequency of 0.
    frequency->setText("loud");
    QTest::mouseClick(soundControl<QPushButton>("OKButton"), Qt::LeftButton);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("loud"));
    EXPECT_EQ(program->soundControl.sound.bands[1].centreFrequency, 0.0F);

    // k3_250 edits the channel list of bands[2]. The list is kept as the typed text and shown both
    // as the label and as the tooltip.
    QTest::mouseClick(soundControl<QPushButton>("k3_250"), Qt::LeftButton);
    auto* channels = soundControl<QLineEdit>("Edit22");
    ASSERT_TRUE(channels->isVisible());
    channels->clear();
    QTest::keyClicks(channels, "4,9,0,12");
    QTest::keyClick(channels, Qt::Key_Return);
    EXPECT_EQ(soundControl<QPushButton>("k3_250")->text(), "4,9,0,12");
    EXPECT_EQ(soundControl<QPushButton>("k3_250")->toolTip(), "4,9,0,12");
    EXPECT_EQ(program->soundControl.sound.bands[2].channelList, "4,9,0,12");
}

// Feeds threshold-mode beats from the fake input into table A, which steps through scenes 1 and 2.
// Closing the window must save the settings and stop the capture exactly once.
TEST_F(SoundControlWindowTest, BeatsStepTableAAndClosingSavesAndStops)
{
    start();
    // Rows 1 and 2 of the first table call up scenes 1 and 2, so each accepted beat shows as the
    // next channel going to 180.
    for (int scene : {1, 2})
        makeScene(scene);
    auto& table = *program->sequences[0];
    table.setRowScene(1, "1", "beat 1");
    table.setRowScene(2, "2", "beat 2");
    program->sequenceWindows[0]->showRows();
    openThroughMenu();
    soundControl<QComboBox>("BeatMode")->setCurrentIndex(0); // the threshold
    soundControl<QSlider>("slider")->setValue(-1);
    // The minimum beat interval is 100 ms; the second loud block comes too soon after the first
    // and must not count as a beat.
    soundControl<QSlider>("Taktfader")->setValue(100);
    QTest::mouseClick(soundControl<QPushButton>("Button1"), Qt::LeftButton);
    // While a capture runs, start and the sample-rate box are disabled and stop is enabled.
    ASSERT_TRUE(window().capturing());
    ASSERT_TRUE(FakeSoundInput::current);
    EXPECT_EQ(FakeSoundInput::rate, 44100);
    EXPECT_FALSE(soundControl<QPushButton>("Button1")->isEnabled());
    EXPECT_TRUE(soundControl<QPushButton>("Button2")->isEnabled());
    EXPECT_FALSE(soundControl<QComboBox>("ComboBox2")->isEnabled());

    // Five blocks of 23 ms: a beat, a quiet one, a beat too soon, quiet, a beat.
    std::vector<std::uint8_t> samples;
    for (bool loud : {true, false, true, false, false, true})
        std::ranges::copy(block(loud), std::back_inserter(samples));
    // The first 1500 samples hold the first beat only: scene 1 comes on, scene 2 stays dark, and
    // the beat lamp turns yellow.
    FakeSoundInput::current->play({samples.begin(), samples.begin() + 1500});
    EXPECT_EQ(program->desk.level[1], 180);
    EXPECT_EQ(program->desk.level[2], 0);
    EXPECT_EQ(soundControl<QLabel>("quadr")->palette().color(QPalette::Window), QColor(Qt::yellow));
    // The remaining samples bring the next beat that falls outside the interval, which steps the
    // table to row 1 and scene 2.
    FakeSoundInput::current->play({samples.begin() + 1500, samples.end()});
    EXPECT_EQ(program->desk.level[2], 180);
    EXPECT_EQ(program->sequenceWindows[0]->grid()->currentRow(), 1);
    // The table's pointer has moved to 3 after the two beats.
    EXPECT_EQ(window().control().pointer(0), 3);
    // With auto threshold the edit shows the loudest sample's value: lround((250 - 127) / 1.3) =
    // lround(94.6) = 95.
    EXPECT_EQ(soundControl<QLineEdit>("Edit1")->text(), QString::number(std::lround((250 - 127) / 1.3)));

    // Closing the window writes its settings and stops the capture.
    window().parentWidget()->close();
    EXPECT_FALSE(window().isVisible());
    EXPECT_FALSE(window().capturing());
    EXPECT_EQ(FakeSoundInput::stops, 1);
    EXPECT_TRUE(soundControl<QPushButton>("Button1")->isEnabled());
    // The file has CRLF line ends, so getline keeps the "\r". The third line holds the 100 ms beat
    // interval set above.
    std::ifstream saved(folder / "sndctrl.ini", std::ios::binary);
    std::string line1, line2, line3;
    std::getline(saved, line1);
    std::getline(saved, line2);
    std::getline(saved, line3);
    EXPECT_EQ(line3, "100\r");
}

// Each failure to start, whether no device, a refused device or a sample rate that is not a
// number, gives exactly one notice and leaves the window idle with start enabled.
TEST_F(SoundControlWindowTest, AMissingOrFailingInputIsToldOnceAndNothingRuns)
{
    start();
    openThroughMenu();
    // With noDevice and an empty refusal text the window still reports a missing recording input,
    // in German, the default language.
    FakeSoundInput::noDevice = true;
    QTest::mouseClick(soundControl<QPushButton>("Button1"), Qt::LeftButton);
    FakeSoundInput::noDevice = false;
    FakeSoundInput::refusal = "card busy";
    QTest::mouseClick(soundControl<QPushButton>("Button1"), Qt::LeftButton);
    FakeSoundInput::refusal.clear();
    // Typed text that is not a rate is refused before any input is started, and the notice quotes
    // the text.
    soundControl<QComboBox>("ComboBox2")->setEditText("fast");
    QTest::mouseClick(soundControl<QPushButton>("Button1"), Qt::LeftButton);
    ASSERT_EQ(notices.size(), 3) << notices.join("|").toStdString();
    EXPECT_TRUE(notices[0].contains("keinen Aufnahmeeingang"));
    EXPECT_TRUE(notices[1].contains("card busy"));
    EXPECT_TRUE(notices[2].contains("fast"));
    EXPECT_FALSE(window().capturing());
    EXPECT_TRUE(soundControl<QPushButton>("Button1")->isEnabled());

    // An input that breaks off later stops the capture with one message.
    soundControl<QComboBox>("ComboBox2")->setCurrentIndex(3);
    QTest::mouseClick(soundControl<QPushButton>("Button1"), Qt::LeftButton);
    ASSERT_TRUE(window().capturing());
    EXPECT_EQ(FakeSoundInput::rate, 22050);
    // A failure emitted mid-capture stops the capture, adds one notice carrying the reason and
    // enables start again.
    emit FakeSoundInput::current->failed("IOError");
    EXPECT_FALSE(window().capturing());
    ASSERT_EQ(notices.size(), 4);
    EXPECT_TRUE(notices[3].contains("IOError"));
    EXPECT_TRUE(soundControl<QPushButton>("Button1")->isEnabled());
}

// Three seconds of silent blocks must show the silence warning and must neither step the table,
// light channel 1 nor start the beat clock.
TEST_F(SoundControlWindowTest, ASilentInputIsToldAndFiresNoBeat)
{
    start();
    makeScene(1);
    program->sequences[0]->setRowScene(1, "1", "beat 1");
    program->sequenceWindows[0]->showRows();
    openThroughMenu();
    QTest::mouseClick(soundControl<QPushButton>("Button1"), Qt::LeftButton);
    ASSERT_TRUE(window().capturing());
    EXPECT_FALSE(soundControl<QLabel>("InputSilent")->isVisible());
    // Three seconds of silence, as the sound system hands them over.
    for (int block = 0; block < 3 * 44100 / kAnalysisSamples; ++block)
        FakeSoundInput::current->play(SoundControlWindowTest::block(false));
    // Lets the window's timers run so that the silence warning can appear.
    runFor(200);
    EXPECT_TRUE(soundControl<QLabel>("InputSilent")->isVisible());
    EXPECT_FALSE(window().holdsBeat());
    EXPECT_EQ(window().control().pointer(0), 0);
    EXPECT_EQ(program->desk.level[1], 0);
    EXPECT_FALSE(program->beatClock.running());
}

// Writes a settings file, makes the program re-read it, and checks that every control shows the
// stored values and that the settings round-trip unchanged.
TEST_F(SoundControlWindowTest, RereadingTheFileShowsItsSettings)
{
    start();
    SoundSettings settings;
    settings.threshold = -77;
    settings.minimumBeatInterval = 400;
    settings.sampleRateIndex = 0;
    settings.tablesFollowingBeat = {false, false, true, false};
    // The band's frequency, channel list and amplitude factor. B8_10k and k8_10k show bands[7].
    settings.bands[7] = {2500.5F, "61,62", 0.25F};
    writeSoundControlFile(folder / "sndctrl.ini", settings, StoredPassword{});
    // Reading the password file is what makes the program reload sndctrl.ini here.
    program->passwordWindow->readPassword();
    EXPECT_EQ(soundControl<QSlider>("slider")->value(), -77);
    // Slider -77 shows "59"; the label is derived from the slider value, not a copy of it.
    EXPECT_EQ(soundControl<QLabel>("sl_anz")->text(), "59");
    EXPECT_EQ(soundControl<QSlider>("Taktfader")->value(), 400);
    // Rate index 0 is 48000 Hz, so the index is not the position in the box, where 44100 is the
    // default.
    EXPECT_EQ(soundControl<QComboBox>("ComboBox2")->currentText(), "48000");
    EXPECT_FALSE(soundControl<QCheckBox>("chk_s1")->isChecked());
    EXPECT_TRUE(soundControl<QCheckBox>("chk_s3")->isChecked());
    // A frequency that is not a round thousand is shown in full, as "2500.5" with a dot, not in
    // the "k" form.
    EXPECT_EQ(soundControl<QPushButton>("B8_10k")->text(), "2500.5");
    EXPECT_EQ(soundControl<QPushButton>("k8_10k")->text(), "61,62");
    // The whole settings struct must compare equal, so fields without a control must survive too.
    EXPECT_EQ(program->soundControl.sound, settings);
}

// ---- The real sound system -----------------------------------------------------------------

// A PulseAudio server of the test's own, in its own folder, whose default source is a pipe.
class PrivatePulseServer {
public:
    // Writes a client config, which turns autospawn off, and a startup script, then forks a
    // pulseaudio process that uses only this folder. The constructor polls for up to 10 s until
    // the server is ready.
    explicit PrivatePulseServer(const std::filesystem::path& folder) : folder_(folder)
    {
        std::filesystem::create_directories(folder_ / "runtime");
        std::ofstream(folder_ / "client.conf") << "autospawn = no\n";
        // The script gives the server a native socket in the folder with anonymous access, a mono
        // u8 44100 Hz pipe source named drums as default source, and a null sink.
        std::ofstream(folder_ / "server.pa")
            << "load-module module-native-protocol-unix socket=" << (folder_ / "native").string() << " auth-anonymous=1\n"
            << "load-module module-pipe-source source_name=drums file=" << (folder_ / "drums").string()
            << " format=u8 rate=44100 channels=1\n"
            << "load-module module-null-sink sink_name=silent\n"
            << "set-default-source drums\n";
        // The child points HOME, the XDG folders and Pulse's runtime and state paths at the
        // folder. It drops DISPLAY and the D-Bus session address so the server is not tied to the
        // user's desktop session.
        pid_ = fork();
        if (pid_ == 0) {
            const std::string home = folder_.string();
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
            setenv("PULSE_RUNTIME_PATH", (home + "/runtime").c_str(), 1);
            setenv("PULSE_STATE_PATH", (home + "/state").c_str(), 1);
            unsetenv("DISPLAY");
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
            // Output and errors from the server go to /dev/null so they do not mix into the test
            // log.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            const std::string script = home + "/server.pa";
            // -n skips the default script, so only the modules in server.pa load; the server stays
            // in the foreground so the pid is its own.
            execlp("pulseaudio", "pulseaudio", "-n", "-F", script.c_str(), "--daemonize=no", "--exit-idle-time=-1",
                "--use-pid-file=false", static_cast<char*>(nullptr));
            // Reached only if exec failed. _exit skips the copied test process's exit handlers.
            _exit(127);
        }
        // Ready once its socket and the pipe are there (at most ten seconds).
        for (int wait = 0; wait < 200 && pid_ > 0 && !ready(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Stops the server with SIGTERM and reaps it. A server that already exited has pid -1 and is
    // skipped.
    ~PrivatePulseServer()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ready()
    {
        // Reaps a child that has already exited. pid_ becomes -1, so later calls answer false and
        // the destructor sends no signal.
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == pid_)
            pid_ = -1; // it could not start
        // Ready means the server is alive, its socket exists and the pipe source has created its
        // FIFO.
        return pid_ > 0 && std::filesystem::exists(folder_ / "native") && std::filesystem::is_fifo(folder_ / "drums");
    }
    std::filesystem::path pipe() const { return folder_ / "drums"; }
    std::string server() const { return "unix:" + (folder_ / "native").string(); }
    std::filesystem::path clientConfig() const { return folder_ / "client.conf"; }

private:
    std::filesystem::path folder_;
    pid_t pid_ = -1;
};

// Plays a drum pattern into the private server's pipe source while the desk runs. One server
// serves every test of the process: the sound system's client stays tied to the first it met.
class PulseDrumTest : public SoundControlWindowTest {
protected:
    // Shared by every test of the suite and removed in TearDownTestSuite.
    static inline std::filesystem::path pulseFolder;
    static inline std::unique_ptr<PrivatePulseServer> sharedServer;
    static void SetUpTestSuite()
    {
        // A socket path must stay short: the server gets a folder of its own under /tmp.
        pulseFolder = std::filesystem::path("/tmp") / ("corvela-pulse-" + std::to_string(getpid()));
        // Clears what a previous run with the same pid may have left behind.
        std::filesystem::remove_all(pulseFolder);
        sharedServer = std::make_unique<PrivatePulseServer>(pulseFolder);
    }
    static void TearDownTestSuite()
    {
        sharedServer.reset();
        std::filesystem::remove_all(pulseFolder);
    }
    void playThroughPulse(BeatMode mode, int bpm, int beats);
};

TEST_F(PulseDrumTest, ThresholdModeStepsTheTableOnEveryHitAndLightsTheBands)
{
    playThroughPulse(BeatMode::Threshold, 120, 8);
}

TEST_F(PulseDrumTest, BeatTrackingShowsTheTempoWithinThreeSecondsAndStepsTheTableOnTheBeat)
{
    playThroughPulse(BeatMode::Tracking, 120, 20);
}

// Plays bpm-spaced hits through the real server and runs the desk until the table has stepped
// beats times or 30 s have passed. It then checks threshold or tracking results.
void PulseDrumTest::playThroughPulse(BeatMode mode, int bpm, int beats)
{
    const auto kick = decodeDrum(kDrumKit / "EE_Kick_Power.flac");
    const auto snare = decodeDrum(kDrumKit / "EE_Snare_1.flac");
    // Without the drum samples there is nothing to play, so this fails with a hint instead of
    // skipping.
    ASSERT_FALSE(kick.empty()) << "hydrogen-drumkits is not installed (scripts/install-deps installs it)";
    {
        PrivatePulseServer& server = *sharedServer;
        // GTEST_SKIP returns from this method, so nothing below runs without a server.
        if (!server.ready())
            GTEST_SKIP() << "no PulseAudio server could be started here";
        // Only this server: the process never looks for the user's own.
        qputenv("PULSE_SERVER", QByteArray::fromStdString(server.server()));
        qputenv("PULSE_CLIENTCONFIG", QByteArray::fromStdString(server.clientConfig().string()));
        qputenv("PULSE_RUNTIME_PATH", QByteArray::fromStdString((pulseFolder / "runtime").string()));
        // Puts back the real input factory, so the window records from the server's default
        // source.
        setSoundInputFactory(previousInput);

        start();
        for (int scene : {1, 2, 3, 4})
            makeScene(scene);
        auto& table = *program->sequences[0];
        for (int scene : {1, 2, 3, 4})
            table.setRowScene(scene, std::to_string(scene), "beat");
        program->sequenceWindows[0]->showRows();
        // Every beat selects the table's next row: count the changes from the empty last row on.
        QTableWidget* grid = program->sequenceWindows[0]->grid();
        // Starts on row 4, the empty row after the four scenes, so the first beat counts as a row
        // change.
        grid->setCurrentCell(4, 1);
        int rowsPlayed = 0;
        // Counts only real row changes; a signal that keeps the same row adds nothing.
        QObject::connect(grid, &QTableWidget::currentCellChanged, grid,
            [&rowsPlayed](int row, int, int previous) { rowsPlayed += row != previous ? 1 : 0; });
        auto& settings = program->soundControl.sound;
        // Band 0 at 100 Hz drives channel 61 with factor 0.05. The p50 bar's updates are used
        // below to see that channel react.
        settings.bands[0] = {100, "61", 0.05F};
        std::atomic<bool> done = false;
        openThroughMenu();
        window().showSettings();
        soundControl<QComboBox>("BeatMode")->setCurrentIndex(static_cast<int>(mode));
        soundControl<QSlider>("slider")->setValue(-30);
        // A 250 ms minimum interval is half the 500 ms gap between beats at 120 bpm.
        soundControl<QSlider>("Taktfader")->setValue(250);
        QTest::mouseClick(soundControl<QPushButton>("Button1"), Qt::LeftButton);
        ASSERT_TRUE(window().capturing()) << notices.join("|").toStdString();

        // Hits fed to the pipe from a thread; the server reads it as it can.
        const auto pattern = drumPattern(kick, snare, bpm, beats);
        // The pipe source passes on whatever it is given at once: the feeder keeps to the
        // sound's own pace, as a sound card would, a tenth of a second ahead.
        std::thread feeder([&] {
            // Opening a FIFO non-blocking for writing fails when no reader is attached. Then pipe
            // is negative and nothing is fed.
            const int pipe = open(server.pipe().c_str(), O_WRONLY | O_NONBLOCK);
            std::size_t written = 0;
            const auto began = std::chrono::steady_clock::now();
            while (pipe >= 0 && !done && written < pattern.samples.size()) {
                const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
                // Only sound that is due is written, up to 0.1 s ahead: after 1.0 s the total may
                // reach 1.1 * kDrumRate samples, capped at the pattern's length.
                const auto due = std::min(pattern.samples.size(), static_cast<std::size_t>((elapsed + 0.1) * kDrumRate));
                // Nothing is due yet, so the thread waits 5 ms rather than spinning.
                if (due <= written) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    continue;
                }
                // A non-blocking write may write part of the data or fail when the pipe is full;
                // the count moves on by what went through, and the thread waits 5 ms after a
                // failure.
                const auto put = write(pipe, pattern.samples.data() + written, due - written);
                if (put > 0)
                    written += static_cast<std::size_t>(put);
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (pipe >= 0)
                close(pipe);
        });
        // The band's channel as the bar shows it, block by block.
        int peakLevel = 0;
        // Uses grid as the context, so both this connection and the step-time connection end when
        // the grid goes.
        QObject::connect(soundControl<QProgressBar>("p50"), &QProgressBar::valueChanged, grid,
            [this, &peakLevel] { peakLevel = std::max<int>(peakLevel, program->desk.level[61]); });
        // Beat tracking: when the tempo is first shown right, and the steps' times.
        auto* tempo = soundControl<QLabel>("BeatTempo");
        QElapsedTimer waited;
        waited.start();
        qint64 tempoShownAt = -1;
        std::vector<qint64> stepTimes;
        QObject::connect(grid, &QTableWidget::currentCellChanged, grid,
            [&](int row, int, int previous) {
                if (row != previous)
                    stepTimes.push_back(waited.elapsed());
            });
        const QString rightTempo = QString::number(bpm) + ".";
        // Each round handles events for up to 20 ms, then checks whether the tempo label first
        // shows bpm, for example "120.", and records when.
        while (rowsPlayed < beats && waited.elapsed() < 30000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            if (tempoShownAt < 0 && tempo->text().startsWith(rightTempo))
                tempoShownAt = waited.elapsed();
        }
        // Threshold mode waits 300 ms more, so any beat falsely taken from the silence after the
        // last hit would show, before the feeder is stopped.
        if (mode == BeatMode::Threshold) {
            runFor(300); // the silence after the last hit brings no beat
            done = true;
            feeder.join();
            // Every hit was one beat: round the four rows twice.
            EXPECT_EQ(rowsPlayed, 8);
            EXPECT_EQ(window().control().pointer(0), 5);
            EXPECT_EQ(program->sequenceWindows[0]->grid()->currentRow(), 3);
            EXPECT_GT(peakLevel, 0);
        } else {
            done = true;
            feeder.join();
            // The tempo was shown within three seconds of the first hit (a quarter second in),
            // and the lamp says the tracker holds the beat.
            ASSERT_GE(tempoShownAt, 0) << tempo->text().toStdString();
            // The first hit comes 250 ms in, and the tempo must show within 3 s of it; 500 ms are
            // allowed on top for the server starting.
            EXPECT_LT(tempoShownAt, 3250 + 500) << "the sound server's start-up included";
            EXPECT_TRUE(window().holdsBeat());
            // The steps come a beat apart (500 ms): on average closely, each give or take what a
            // busy machine's timers allow.
            ASSERT_GE(stepTimes.size(), 8u);
            const auto last = stepTimes.size() - 1;
            // The mean of the last six gaps must be within 25 ms of 500 ms, since 60000 / 120 =
            // 500.
            EXPECT_NEAR(static_cast<double>(stepTimes[last] - stepTimes[last - 6]) / 6, 500, 25);
            // Each of the last six gaps may be off by up to 150 ms.
            for (std::size_t n = last - 5; n <= last; ++n)
                EXPECT_NEAR(stepTimes[n] - stepTimes[n - 1], 500, 150) << n;
        }
        // Stop ends the capture before the scope, and with it the thread's captures, ends.
        QTest::mouseClick(soundControl<QPushButton>("Button2"), Qt::LeftButton);
        EXPECT_FALSE(window().capturing());
    }
}

// A program that never records must not have loaded the multimedia library or the sound-input
// module. Making and starting the real input loads both.
TEST_F(SoundControlWindowTest, TheSoundSystemsLibrariesAreLoadedOnlyWhenTheSoundControlFirstRecords)
{
    start();
    EXPECT_FALSE(libraryLoaded("libQt6Multimedia")) << "a desk that never records carries no sound libraries";
    EXPECT_FALSE(libraryLoaded("corvela-sound-input"));

    // The real input: recording starts, or is refused for a sound system's reason, never the module's.
    setSoundInputFactory({});
    auto input = makeSoundInput();
    QString failure;
    // Start may fail on a machine without sound, but the libraries must be loaded either way.
    const bool started = input->start(11025, failure);
    EXPECT_TRUE(libraryLoaded("corvela-sound-input"));
    EXPECT_TRUE(libraryLoaded("libQt6Multimedia"));
    // A failed start must blame the sound system; it must never be a failure to load the module
    // itself.
    if (!started) {
        EXPECT_FALSE(failure.contains("corvela-sound-input")) << failure.toStdString();
    }
    input->stop();
}

} // namespace
} // namespace corvela::testing
