// Control surfaces against real endpoints on this machine: MIDI through a private JACK server
// (dummy driver, a server name of its own) with RtMidi ports as the controller, and OSC through a
// liblo client on the loopback.

#include "program_fixture.h"

#include "app/password_window.h"
#include "scenes/scene_desk.h"
#include "scenes/sequence_table_window.h"
#include "sound/beat_clock_timer.h"
#include "surfaces/control_surfaces_window.h"
#include "surfaces/surface_texts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkInterface>
#include <QProcess>
#include <QCheckBox>
#include <QSpinBox>

#include <lo/lo.h>
#include <rtmidi/RtMidi.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sys/prctl.h>
#include <unistd.h>

namespace corvela::testing {
namespace {

// A JACK server of the test's own; the program's MIDI finds it through JACK_DEFAULT_SERVER. It
// dies with the test whatever way the test ends (the kernel kills it when the test process goes,
// even by a crash), and it holds none of the test's output pipes, so a leftover server could
// never keep CTest waiting.
class PrivateJack {
public:
    PrivateJack()
    {
        qputenv("JACK_NO_AUDIO_RESERVATION", "1");
        // A few fixed names: JACK frees the registry entry of a killed server only when a server of
        // the same name starts again, and it has room for eight. Tests running at once take
        // different names.
        for (int slot = 0; slot < 4 && !ready_; ++slot) {
            name_ = "corvela-test-" + QString::number(slot);
            qputenv("JACK_DEFAULT_SERVER", name_.toUtf8());
            start();
            if (!ready_)
                stop();
        }
    }
    ~PrivateJack()
    {
        stop();
        qunsetenv("JACK_DEFAULT_SERVER");
    }
    // Starts the server again after stop(), under the same name.
    void start()
    {
        diesWithTheTest(server_);
        server_.start("jackd", {"--no-realtime", "-n", name_, "-d", "dummy", "-r", "48000", "-p", "256"});
        if (!server_.waitForStarted(3000))
            return;
        QProcess wait;
        diesWithTheTest(wait);
        wait.start("jack_wait", {"-s", name_, "-w", "-t", "5"});
        // A server of this name already running answers jack_wait too, while ours gives up.
        ready_ = wait.waitForFinished(8000) && wait.exitCode() == 0 && !server_.waitForFinished(300);
    }
    void stop()
    {
        ready_ = false;
        if (server_.state() == QProcess::NotRunning)
            return;
        server_.terminate();
        if (!server_.waitForFinished(3000)) {
            ::kill(-static_cast<pid_t>(server_.processId()), SIGKILL);
            server_.waitForFinished(3000);
        }
    }
    bool ready() const { return ready_; }
    qint64 pid() const { return server_.processId(); }

    static void diesWithTheTest(QProcess& process)
    {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.setChildProcessModifier([] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
    }

private:
    QString name_;
    QProcess server_;
    bool ready_ = false;
};

// A controller on the JACK server: a port it sends from, a port its lights listen on.
class VirtualController {
public:
    VirtualController() : out_(RtMidi::UNIX_JACK, "Controller"), in_(RtMidi::UNIX_JACK, "ControllerLights")
    {
        out_.openVirtualPort("faders");
        in_.ignoreTypes(true, false, true);
        in_.setCallback(&received, this);
        in_.openVirtualPort("lights");
    }
    void send(std::vector<unsigned char> bytes) { out_.sendMessage(&bytes); }
    std::vector<std::vector<unsigned char>> heard()
    {
        std::lock_guard lock(mutex_);
        return heard_;
    }
    void forget()
    {
        std::lock_guard lock(mutex_);
        heard_.clear();
    }

private:
    static void received(double, std::vector<unsigned char>* message, void* self)
    {
        auto* controller = static_cast<VirtualController*>(self);
        std::lock_guard lock(controller->mutex_);
        controller->heard_.push_back(*message);
    }
    RtMidiOut out_;
    RtMidiIn in_;
    std::mutex mutex_;
    std::vector<std::vector<unsigned char>> heard_;
};

class SurfacesTest : public ProgramTest {
protected:
    ControlSurfacesWindow& window() { return *program->surfaces; }
    template <typename T>
    T* field(const char* name) { return window().findChild<T*>(name); }
    void choose(const char* box, const QString& port)
    {
        auto* combo = field<QComboBox>(box);
        const int at = combo->findText(port);
        ASSERT_GE(at, 0) << box << " has no " << port.toStdString();
        combo->setCurrentIndex(at);
    }
    SequenceTable& table(int index) { return program->sequenceWindows[static_cast<std::size_t>(index)]->table(); }
    // Binds the control through the window's learn row to what the controller sends next.
    void learnOn(VirtualController& controller, SurfaceTarget target, int index, std::vector<unsigned char> bytes)
    {
        const int bound = field<QListWidget>("Bindings")->count();
        field<QComboBox>("LearnTarget")->setCurrentIndex(static_cast<int>(target));
        field<QSpinBox>("LearnIndex")->setValue(index);
        QTest::mouseClick(field<QPushButton>("LearnButton"), Qt::LeftButton);
        controller.send(bytes);
        ASSERT_TRUE(QTest::qWaitFor([&] { return field<QListWidget>("Bindings")->count() == bound + 1; }, 3000));
    }
    static bool heardLast(VirtualController& controller, const std::vector<unsigned char>& bytes)
    {
        return QTest::qWaitFor([&] { return !controller.heard().empty() && controller.heard().back() == bytes; }, 3000);
    }
    std::optional<PrivateJack> jack; // outlives the program, which TearDown ends first
    void makeTable(int index, int firstChannel)
    {
        auto& rows = table(index).rows;
        rows.clear();
        for (int number = 1; number <= 3; ++number) {
            const int scene = index * 10 + number;
            Scene& made = program->scenes.scene(scene);
            made.name = "Szene " + std::to_string(scene);
            made.fadeTime = 0;
            made.dwellTime = 5000;
            made.membership[firstChannel + number] = kMember;
            made.value[firstChannel + number] = 0;
            program->scenes.list.setScene(scene, made.name);
            rows.push_back({std::to_string(scene), "", "0", "5000"});
        }
        program->sequenceWindows[static_cast<std::size_t>(index)]->showRows();
    }
};

TEST_F(SurfacesTest, MidiLearnFeedbackClockAndLockThroughAPrivateJackServer)
{
    jack.emplace();
    if (!jack->ready())
        GTEST_SKIP() << "no private JACK server (jackd -d dummy) could be started here";
    VirtualController controller;
    start();
    frame().menuItem("menuControlSurfaces")->trigger();
    ASSERT_TRUE(window().isVisible());
    EXPECT_EQ(window().findChild<QLabel*>("MidiSystem")->text(), "MIDI über JACK");
    choose("MidiInput", "Controller:faders");
    choose("MidiOutput", "ControllerLights:lights");
    QTest::mouseClick(field<QPushButton>("ApplySurfaces"), Qt::LeftButton);
    ASSERT_TRUE(program->surfaces->midi().inputOpen());
    ASSERT_TRUE(program->surfaces->midi().outputOpen());

    // Learned from the fader's own pop-up menu: the first controller moved is bound.
    emit console().fader(3)->customContextMenuRequested({2, 2});
    ASSERT_TRUE(faderMenu());
    faderMenuItem("LearnMidi")->trigger();
    controller.send({0xB0, 7, 127});
    ASSERT_TRUE(QTest::qWaitFor([&] { return field<QListWidget>("Bindings")->count() == 1; }, 3000));
    EXPECT_EQ(field<QListWidget>("Bindings")->item(0)->text(), "CC 7 Kanal 1 \u2192 Hauptpult-Regler 3");
    runFor(100); // a new binding is sent the desk's value once
    controller.forget();
    controller.send({0xB0, 7, 64});
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->desk.level[3] == 129; }, 3000));
    runFor(100);
    EXPECT_TRUE(controller.heard().empty()) << "the controller is not sent back what it sent";

    // Page 2: fader 3 shows channel 15 (level 0), and the motor fader is sent there.
    QTest::mouseClick(control<QPushButton>("PageButton2"), Qt::LeftButton); // "13-24"
    ASSERT_EQ(program->console.channelOfFader(3), 15);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.heard().empty(); }, 3000));
    EXPECT_EQ(controller.heard().back(), (std::vector<unsigned char>{0xB0, 7, 0}));
    controller.send({0xB0, 7, 100});
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->desk.level[15] == 201; }, 3000));
    EXPECT_EQ(program->desk.level[3], 129) << "channel 3 stays where it was left";

    // A pad learned from the window starts table B, and its light follows the table.
    makeTable(1, 30);
    auto* target = field<QComboBox>("LearnTarget");
    target->setCurrentIndex(static_cast<int>(SurfaceTarget::SequenceRun));
    field<QSpinBox>("LearnIndex")->setValue(1);
    QTest::mouseClick(field<QPushButton>("LearnButton"), Qt::LeftButton);
    controller.send({0x99, 36, 127});
    ASSERT_TRUE(QTest::qWaitFor([&] { return field<QListWidget>("Bindings")->count() == 2; }, 3000));
    controller.forget();
    controller.send({0x99, 36, 127});
    controller.send({0x99, 36, 0}); // velocity 0: the pad released
    ASSERT_TRUE(QTest::qWaitFor([&] { return table(1).running(); }, 3000));
    const std::vector<unsigned char> lightOn{0x99, 36, 127};
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.heard().empty() && controller.heard().back() == lightOn; }, 3000));
    controller.forget();
    program->sequenceWindows[1]->toggleRunning(); // stopped at the desk: the light goes out
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.heard().empty(); }, 3000));
    EXPECT_EQ(controller.heard().back(), (std::vector<unsigned char>{0x99, 36, 0}));

    // Pads on the quick-call button S1 and flash button 1: S1's light shows whether its scene is
    // the active one, the flash's whether it is held, whichever hand calls or holds them.
    learnOn(controller, SurfaceTarget::QuickScene, 1, {0x99, 40, 127});
    learnOn(controller, SurfaceTarget::Flash, 1, {0x99, 41, 127});
    controller.send({0x99, 41, 0}); // the learning pad let go
    runFor(200);
    controller.forget();
    QTest::mouseClick(program->sceneDesk->quickCallButton(1), Qt::LeftButton);
    ASSERT_EQ(program->sceneDesk->model().activeScene(), 1);
    EXPECT_TRUE(heardLast(controller, {0x99, 40, 127})) << "S1's scene is the active one";
    QTest::mouseClick(program->sceneDesk->quickCallButton(2), Qt::LeftButton);
    EXPECT_TRUE(heardLast(controller, {0x99, 40, 0})) << "S2 called: S1's light goes out";
    controller.send({0x99, 40, 127}); // the pad calls S1 itself
    EXPECT_TRUE(QTest::qWaitFor([&] { return program->sceneDesk->model().activeScene() == 1; }, 3000));
    EXPECT_TRUE(heardLast(controller, {0x99, 40, 127}));
    controller.forget();
    QTest::mousePress(flashButton(1), Qt::LeftButton);
    EXPECT_TRUE(heardLast(controller, {0x99, 41, 127})) << "held on the console";
    QTest::mouseRelease(flashButton(1), Qt::LeftButton);
    EXPECT_TRUE(heardLast(controller, {0x99, 41, 0}));
    controller.send({0x99, 41, 100}); // held on the pad
    EXPECT_TRUE(heardLast(controller, {0x99, 41, 127}));
    EXPECT_TRUE(program->console.flashHeld(program->console.channelOfFader(1)));
    controller.send({0x99, 41, 0});
    EXPECT_TRUE(heardLast(controller, {0x99, 41, 0}));
    const auto heardBefore = controller.heard().size();
    runFor(300);
    EXPECT_EQ(controller.heard().size(), heardBefore) << "a light is sent once, no echo";

    // MIDI clock at 128 BPM drives the desk's one beat clock, and table A (the manual beat's
    // choice) steps on its beats.
    makeTable(0, 40);
    ASSERT_EQ(program->manualBeat.pointer(0), 0);
    const auto pulses = [&](int count) {
        for (int pulse = 0; pulse < count; ++pulse) {
            controller.send({0xF8});
            QTest::qWait(60000 / 128 / 24);
        }
    };
    controller.send({0xFA});
    pulses(24 + 1); // two beats: the first pulse and the 25th
    EXPECT_TRUE(QTest::qWaitFor([&] { return program->manualBeat.pointer(0) >= 3; }, 2000))
        << program->manualBeat.pointer(0);
    EXPECT_EQ(program->beatClock.source(), BeatSource::Midi);
    EXPECT_GT(program->beatClock.bpm(), 100);
    EXPECT_LT(program->beatClock.bpm(), 140);
    EXPECT_EQ(program->desk.level[42], 255) << "the second row's scene is on";
    // Stop: the beats end, and nothing steps any more.
    controller.send({0xFC});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program->beatClock.running(); }, 2000));
    const int stoppedAt = program->manualBeat.pointer(0);
    runFor(1000);
    EXPECT_EQ(program->manualBeat.pointer(0), stoppedAt);

    // The lock: nothing the controller sends changes the desk, its clock included.
    answerNext(Reply::Yes);
    frame().menuItem("menuProtectProgram")->trigger();
    ASSERT_TRUE(program->passwordWindow->locked());
    controller.send({0xB0, 7, 127});
    runFor(300);
    EXPECT_EQ(program->desk.level[15], 201);
    EXPECT_EQ(window().status()->text(), "Gesperrt: MIDI und OSC ändern nichts.");
    controller.send({0xFA});
    pulses(2 * 24 + 1);
    runFor(600);
    EXPECT_EQ(program->manualBeat.pointer(0), stoppedAt) << "no beat steps table A while locked";
    EXPECT_FALSE(program->beatClock.running());

    // The ports and bindings are kept in the program folder.
    const auto kept = readSurfaceSettings(folder / "surfaces.ini");
    EXPECT_EQ(kept.midiInput, "Controller:faders");
    EXPECT_EQ(kept.bindings.size(), 4U);
}

TEST_F(SurfacesTest, AnOscClientMovesTheMasterAndHearsTheValueBack)
{
    start();
    frame().menuItem("menuControlSurfaces")->trigger();
    const int port = 20000 + ::getpid() % 20000;
    field<QCheckBox>("OscOn")->setChecked(true);
    field<QSpinBox>("OscPort")->setValue(port);
    QTest::mouseClick(field<QPushButton>("ApplySurfaces"), Qt::LeftButton);
    ASSERT_TRUE(program->surfaces->osc().isOpen()) << window().status()->text().toStdString();

    lo_server client = lo_server_new_with_proto(nullptr, LO_UDP, nullptr);
    ASSERT_TRUE(client);
    struct Heard {
        std::map<std::string, float> values;
    } heard;
    lo_server_add_method(client, nullptr, "f",
        [](const char* path, const char*, lo_arg** argv, int, lo_message, void* data) {
            static_cast<Heard*>(data)->values[path] = argv[0]->f;
            return 0;
        },
        &heard);
    const lo_address desk = lo_address_new("127.0.0.1", std::to_string(port).c_str());
    lo_send_from(desk, client, LO_TT_IMMEDIATE, "/corvela/master", "f", 0.2F);
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->desk.master() == 51; }, 3000));
    EXPECT_EQ(masterValueLabel()->text(), "51");

    // The desk moves the master: the client that sent hears it.
    console().moveMaster(0);
    const auto hear = [&](const std::string& address, float value) {
        return QTest::qWaitFor([&] {
            while (lo_server_recv_noblock(client, 0) > 0) {
            }
            const auto found = heard.values.find(address);
            return found != heard.values.end() && found->second == value;
        }, 3000);
    };
    EXPECT_TRUE(hear("/corvela/master", 1.0F));

    // Integers 0..255 too; a value out of range and an unknown address change nothing.
    lo_send_from(desk, client, LO_TT_IMMEDIATE, "/corvela/master", "i", 300);
    lo_send_from(desk, client, LO_TT_IMMEDIATE, "/corvela/nowhere", "i", 3);
    lo_send_from(desk, client, LO_TT_IMMEDIATE, "/corvela/fader/2", "i", 255);
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->desk.level[2] == 255; }, 3000));
    EXPECT_EQ(program->desk.master(), 255);
    EXPECT_FALSE(window().status()->text().isEmpty());

    lo_address_free(desk);
    lo_server_free(client);
}

TEST_F(SurfacesTest, OscIsTakenFromThisComputerOnlyOrFromTheAllowedAddresses)
{
    start();
    frame().menuItem("menuControlSurfaces")->trigger();
    window().activateWindow();
    const int port = 20000 + (::getpid() + 7919) % 20000;
    field<QCheckBox>("OscOn")->setChecked(true);
    field<QSpinBox>("OscPort")->setValue(port);
    EXPECT_EQ(field<QComboBox>("OscListen")->currentIndex(), 0) << "a new desk takes OSC from the network, as before";
    EXPECT_EQ(field<QComboBox>("OscListen")->currentText(), "OSC aus dem ganzen Netz");

    // A typing error in the list: the operator is told and nothing is taken.
    auto* allowed = field<QLineEdit>("OscAllowed");
    QTest::keyClicks(allowed, "10.0.0.300");
    QTest::mouseClick(field<QPushButton>("ApplySurfaces"), Qt::LeftButton);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith("10.0.0.300 ist keine IP-Adresse")) << notices[0].toStdString();
    EXPECT_FALSE(program->surfaces->osc().isOpen());

    lo_server client = lo_server_new_with_proto(nullptr, LO_UDP, nullptr);
    ASSERT_TRUE(client);
    const lo_address desk = lo_address_new("127.0.0.1", std::to_string(port).c_str());
    const auto sendMaster = [&](lo_address to, float value) {
        lo_send_from(to, client, LO_TT_IMMEDIATE, "/corvela/master", "f", value);
    };
    const auto apply = [&](const QString& list, int listen) {
        allowed->selectAll();
        QTest::keyClick(allowed, Qt::Key_Delete);
        QTest::keyClicks(allowed, list);
        field<QComboBox>("OscListen")->setCurrentIndex(listen);
        QTest::mouseClick(field<QPushButton>("ApplySurfaces"), Qt::LeftButton);
        ASSERT_TRUE(program->surfaces->osc().isOpen()) << window().status()->text().toStdString();
    };

    // Only another address is allowed: this computer's client is refused, and told once.
    apply("10.9.8.7", 0);
    const int master = program->desk.master();
    sendMaster(desk, 0.2F);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window().status()->text() == "OSC von 127.0.0.1 abgewiesen (nicht erlaubt)."; }, 3000))
        << window().status()->text().toStdString();
    EXPECT_EQ(program->desk.master(), master);

    // The client's address on the list: taken.
    apply("10.9.8.7, 127.0.0.1", 0);
    sendMaster(desk, 0.2F);
    EXPECT_TRUE(QTest::qWaitFor([&] { return program->desk.master() == 51; }, 3000));

    // This computer only: the loopback is taken; the computer's own network address is not.
    apply("", 1);
    sendMaster(desk, 0.4F);
    EXPECT_TRUE(QTest::qWaitFor([&] { return program->desk.master() == 102; }, 3000));
    QString networkAddress;
    for (const auto& address : QNetworkInterface::allAddresses())
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol)
            networkAddress = address.toString();
    if (!networkAddress.isEmpty()) {
        const lo_address overNetwork = lo_address_new(networkAddress.toUtf8().constData(), std::to_string(port).c_str());
        sendMaster(overNetwork, 1.0F);
        runFor(500);
        EXPECT_EQ(program->desk.master(), 102) << "from " << networkAddress.toStdString();
        lo_address_free(overNetwork);
    }

    const auto kept = readSurfaceSettings(folder / "surfaces.ini");
    EXPECT_TRUE(kept.oscThisComputerOnly);
    EXPECT_TRUE(kept.oscAllowedClients.empty());
    lo_address_free(desk);
    lo_server_free(client);
}

TEST_F(SurfacesTest, ADamagedSettingsFileIsNamedAndKeptBeforeTheNextSave)
{
    writeTextLines(folder / "surfaces.ini", {"", "", "1", "7700", "1", "CC", "1", "7", "0", "spotlight", "1", "0"});
    start();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains("surfaces.ini")) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains("10")) << notices[0].toStdString();
    EXPECT_TRUE(program->surfaces->controller().bindings().empty());
    frame().menuItem("menuControlSurfaces")->trigger();
    QTest::mouseClick(field<QPushButton>("ApplySurfaces"), Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(folder / "surfaces.ini.damaged"));
    EXPECT_NO_THROW(readSurfaceSettings(folder / "surfaces.ini"));
}

TEST_F(SurfacesTest, AJackServerThatGoesAwayNeverStallsTheDeskAndOneThatComesBackIsUsedAgain)
{
    jack.emplace();
    if (!jack->ready())
        GTEST_SKIP() << "no private JACK server (jackd -d dummy) could be started here";
    // Once the server is gone, libjack frees this process's clients of it when the desk opens its
    // next one, so the first controller is left as it is, never destroyed.
    auto* controller = new VirtualController;
    start();
    frame().menuItem("menuControlSurfaces")->trigger();
    choose("MidiInput", "Controller:faders");
    choose("MidiOutput", "ControllerLights:lights");
    QTest::mouseClick(field<QPushButton>("ApplySurfaces"), Qt::LeftButton);
    ASSERT_TRUE(program->surfaces->midi().outputOpen());
    learnOn(*controller, SurfaceTarget::ConsoleFader, 3, {0xB0, 7, 127});

    jack->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program->surfaces->midi().outputOpen(); }, 5000));
    EXPECT_EQ(window().status()->text().toStdString(), surfaceText(Language::German, SurfaceText::PortGone, "ControllerLights:lights"));
    // Feedback goes on being made: far more than a port's buffer holds, and the desk never waits.
    for (int move = 0; move < 5000; ++move) {
        program->desk.level[3] = static_cast<std::uint8_t>(move % 256);
        window().sendFeedback();
    }
    QTest::mouseClick(field<QPushButton>("ApplySurfaces"), Qt::LeftButton);
    runFor(100);

    // The server comes back (a controller with it): the ports are found again by name.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program->surfaces->midi().serverGone(); }, 5000));
    jack->start();
    ASSERT_TRUE(jack->ready());
    std::optional<VirtualController> controllerAgain(std::in_place);
    controller = &*controllerAgain;
    ASSERT_TRUE(QTest::qWaitFor([&] { return program->surfaces->midi().inputOpen() && program->surfaces->midi().outputOpen(); }, 8000));
    controller->send({0xB0, 7, 0});
    EXPECT_TRUE(QTest::qWaitFor([&] { return program->desk.level[3] == 0; }, 3000));
}

// Started by the test below as a process of its own: a private server, its process told, a crash.
TEST(PrivateJackHelper, DISABLED_StartsAServerAndCrashes)
{
    PrivateJack jack;
    std::printf("jackd %lld\n", static_cast<long long>(jack.pid()));
    std::fflush(stdout);
    std::raise(SIGSEGV);
}

TEST(PrivateJackTest, TheServerDiesWithATestThatCrashes)
{
    QProcess test;
    test.start(QCoreApplication::applicationFilePath(),
        {"--gtest_also_run_disabled_tests", "--gtest_filter=PrivateJackHelper.DISABLED_StartsAServerAndCrashes"});
    ASSERT_TRUE(test.waitForFinished(20000));
    const QString output = QString::fromUtf8(test.readAllStandardOutput());
    const auto at = output.indexOf("jackd ");
    const long long server = at < 0 ? 0 : output.mid(at + 6).section('\n', 0, 0).toLongLong();
    if (server <= 0)
        GTEST_SKIP() << "no jackd could be started here";
    const auto alive = [server] {
        std::ifstream stat("/proc/" + std::to_string(server) + "/stat");
        std::string pid, name, state;
        return stat >> pid >> name >> state && state != "Z" && state != "X";
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alive(); }, 5000)) << "jackd " << server << " outlived its test";
    if (alive())
        ::kill(static_cast<pid_t>(server), SIGKILL);
}

} // namespace
} // namespace corvela::testing
