/*
 * Drives the network output window of the running program and checks what it does with sACN,
 * Art-Net and OLA settings. The fixture opens the window from its menu, writes into its fields by
 * real key clicks and applies them. Each test then reads the result from the notices, the window's
 * status labels, the network settings file and UDP packets caught on this machine. The tests cover
 * refused input, an sACN stream through freeze, close and restart, socket errors, a damaged
 * settings file and when the OLA libraries get loaded.
 */
#include "program_fixture.h"

#include "../engine/udp_receiver.h"

#include "files/text_file.h"
#include "output/network_output_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include <fstream>

namespace corvela::testing {
namespace {

// Each test first calls start() from ProgramTest; window() dereferences program->networkOutput, so
// no helper works before the program exists.
class NetworkOutputTest : public ProgramTest {
protected:
    NetworkOutputWindow& window() { return *program->networkOutput; }
    template <typename T>
    T* field(NetworkField which)
    {
        // qobject_cast gives null when the field's widget is not a T, and callers dereference the
        // result without checking, so the type asked for must match the widget.
        return qobject_cast<T*>(window().field(which));
    }

    void openWindow()
    {
        frame().findChild<QAction*>("menuNetworkOutput")->trigger();
        // An ASSERT in a void helper only leaves the helper, so the test itself goes on after a
        // failure here.
        ASSERT_TRUE(window().isVisible());
    }

    void typeInto(NetworkField which, const QString& text)
    {
        auto* edit = field<QLineEdit>(which);
        // Clearing and then sending key clicks puts the text in the way an operator would, so the
        // line edit's own input handling sees each key.
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    void clickApply() { QTest::mouseClick(window().findChild<QPushButton*>("applyButton"), Qt::LeftButton); }

    // Sound values in every field, with all three outputs switched on.
    void fillValidFieldsAllOn()
    {
        // Reloads the window from the settings that are in force, which throws away the bad text a
        // previous loop case left in its field.
        window().showSettings(program->network.settings());
        for (const auto which : {NetworkField::SacnEnabled, NetworkField::ArtNetEnabled, NetworkField::OlaEnabled})
            field<QCheckBox>(which)->setChecked(true);
        // Choosing unicast makes the unicast address a field that gets checked, so the address
        // case in the table can be reached.
        window().findChild<QRadioButton*>("sacnMulticastOff")->setChecked(true);
        typeInto(NetworkField::SacnUnicastAddress, "127.0.0.1");
        typeInto(NetworkField::ArtNetAddress, "127.0.0.1");
    }

    // sACN unicast to this machine on the standard port.
    void switchOnSacnTo127()
    {
        field<QCheckBox>(NetworkField::SacnEnabled)->setChecked(true);
        typeInto(NetworkField::SacnUniverse, "1");
        window().findChild<QRadioButton*>("sacnMulticastOff")->setChecked(true);
        typeInto(NetworkField::SacnUnicastAddress, "127.0.0.1");
        clickApply();
    }

    // Packets until one passes the check, at most two seconds of running program.
    template <typename Check>
    bool receiveUntil(UdpReceiver& receiver, Check check)
    {
        QElapsedTimer timer;
        timer.start();
        // The program runs on this same thread, so its events are processed between the 5 ms
        // receives; otherwise no output tick would send anything.
        while (timer.elapsed() < 2000) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            if (auto packet = receiver.receive(5); packet && check(*packet))
                return true;
        }
        return false;
    }
};

TEST_F(NetworkOutputTest, BadFieldsAreRefusedByNameAndChangeNothing)
{
    start();
    openWindow();
    // Snapshot taken once: every refused Apply must leave the settings equal to this.
    const NetworkSettings before = program->network.settings();
    struct Case {
        NetworkField field;
        QString typed;
        QString notice;
    };
    const Case cases[] = {
        {NetworkField::SacnUniverse, "70000", "sACN Universum: 70000 liegt nicht zwischen 1 und 63999."},
        {NetworkField::SacnUniverse, "eins", "sACN Universum: „eins“ ist keine ganze Zahl von 1 bis 63999."},
        {NetworkField::SacnUnicastAddress, "127.0.0.256",
            "sACN Unicast an: „127.0.0.256“ ist keine IPv4-Adresse (etwa 192.168.1.20)."},
        {NetworkField::ArtNetAddress, "10.1.1", "Art-Net Adresse: „10.1.1“ ist keine IPv4-Adresse (etwa 192.168.1.20)."},
        {NetworkField::OlaUniverse, "-3", "OLA Universum: -3 liegt nicht zwischen 0 und 65535."},
    };
    for (const auto& c : cases) {
        // Each case starts from a full set of valid fields, so the single bad field is the only
        // reason Apply refuses.
        fillValidFieldsAllOn();
        typeInto(c.field, c.typed);
        // Cleared so that value(0) is the notice from this Apply alone; value(0) gives an empty
        // string if no notice came, and the comparison then fails.
        notices.clear();
        clickApply();
        EXPECT_EQ(notices.value(0), c.notice + "\nEs wurde nichts geändert.");
        // A refused Apply also moves the focus to the field it names.
        EXPECT_TRUE(window().field(c.field)->hasFocus()) << c.typed.toStdString();
        EXPECT_EQ(program->network.settings(), before);
        EXPECT_FALSE(program->network.running(NetworkProtocol::Sacn));
        // A refusal writes no settings file at all, not even a partial one.
        EXPECT_FALSE(std::filesystem::exists(folder / "network.ini"));
    }
    // The same refusal in English.
    frame().setLanguage(Language::English);
    // The field still holds "-3" from the last case, so this Apply is refused again, now with
    // English text.
    notices.clear();
    clickApply();
    EXPECT_EQ(notices.value(0), "OLA Universe: -3 is outside 0 to 65535.\nNothing was changed.");
    EXPECT_EQ(window().windowTitle(), "Network output");
}

TEST_F(NetworkOutputTest, AFaderMoveReachesSacnFreezeHoldsTheLookClosingEndsTheStreamAndARestartKeepsTheSettings)
{
    std::unique_ptr<UdpReceiver> receiver;
    try {
        // The receiver binds the sACN port before the program starts, so no packet is missed; if
        // the bind throws, the test is skipped instead of failing.
        receiver = std::make_unique<UdpReceiver>(std::nullopt, kSacnPort);
    } catch (const std::exception& error) {
        GTEST_SKIP() << "port " << kSacnPort << " on 127.0.0.1 is taken: " << error.what();
    }
    start();
    openWindow();
    switchOnSacnTo127();
    ASSERT_TRUE(notices.isEmpty()) << notices.join("; ").toStdString();
    ASSERT_TRUE(program->network.running(NetworkProtocol::Sacn));
    EXPECT_EQ(window().statusLabel(NetworkProtocol::Sacn)->text(), "Zustand: sendet");
    EXPECT_EQ(window().statusLabel(NetworkProtocol::ArtNet)->text(), "Zustand: aus");

    // The slider runs inverted with its top at 255, so the value 55 stands for level 200.
    control<QSlider>("Fader1")->setValue(255 - 200); // top is 255
    // Accepts only a packet of 638 bytes whose byte 126, channel 1 according to the failure
    // message, holds 200; packets sent before the fader move are skipped.
    EXPECT_TRUE(receiveUntil(*receiver, [](const auto& packet) { return packet.size() == 638 && packet[126] == 200; }))
        << "channel 1 at 200 never arrived";

    // Frozen, the network keeps the look as the converter's line does, and the window says so.
    QTest::mouseClick(control<QPushButton>("StartBtn"), Qt::LeftButton); // freeze
    EXPECT_EQ(window().statusLabel(NetworkProtocol::Sacn)->text(), "Zustand: eingefroren: hält das letzte Bild");
    // Empties the receive queue until 50 ms go by without a packet, so the check below only sees
    // packets sent after the freeze.
    while (receiver->receive(50)) {
    } // what the last ticks sent
    bool terminated = false;
    EXPECT_TRUE(receiveUntil(*receiver, [&](const auto& packet) {
        // Records whether any packet along the way carried the stream-terminated option, including
        // packets that fail the level check.
        terminated = terminated || (packet.size() == 638 && (packet[112] & kSacnOptionStreamTerminated));
        return packet.size() == 638 && packet[126] == 200;
    })) << "the frozen frame was not kept alive";
    EXPECT_FALSE(terminated) << "the freeze ended the stream";
    EXPECT_EQ(window().notice()->text(), "") << "a freeze is no news in the status bar";
    QTest::mouseClick(control<QPushButton>("StartBtn"), Qt::LeftButton); // start again
    EXPECT_EQ(window().statusLabel(NetworkProtocol::Sacn)->text(), "Zustand: sendet");

    // Closing the program ends the stream.
    const auto cid = program->network.settings().sacn.cid;
    // Destroying the program has to end the stream; the loop then counts packets until 300 ms go
    // by with none.
    program.reset();
    int terminations = 0;
    while (auto packet = receiver->receive(300))
        terminations += packet->size() == 638 && ((*packet)[112] & kSacnOptionStreamTerminated) ? 1 : 0;
    // Exactly three terminated packets, the count sACN uses to end a stream.
    EXPECT_EQ(terminations, 3);
    // A new start reads the saved settings again, so sACN is running at once and keeps the same
    // CID.
    start();
    EXPECT_TRUE(program->network.running(NetworkProtocol::Sacn));
    EXPECT_EQ(program->network.settings().sacn.cid, cid);
    EXPECT_TRUE(field<QCheckBox>(NetworkField::SacnEnabled)->isChecked());
    EXPECT_EQ(field<QLineEdit>(NetworkField::SacnUnicastAddress)->text(), "127.0.0.1");
    EXPECT_TRUE(window().findChild<QRadioButton*>("sacnMulticastOff")->isChecked());
}

TEST_F(NetworkOutputTest, AnOutputsProblemShowsOnceInTheStatusBarAndInTheWindow)
{
    start();
    openWindow();
    field<QCheckBox>(NetworkField::SacnEnabled)->setChecked(true);
    // Not an address of this machine: the socket cannot be set up, so nothing is sent anywhere.
    typeInto(NetworkField::SacnMulticastInterface, "203.0.113.77");
    clickApply();
    const QString problem = "sACN: multicast interface 203.0.113.77: Cannot assign requested address";
    QElapsedTimer timer;
    timer.start();
    // The socket error arrives asynchronously, so events are processed until the notice appears or
    // two seconds have passed.
    while (window().notice()->text().isEmpty() && timer.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(window().notice()->text(), problem);
    EXPECT_EQ(window().statusLabel(NetworkProtocol::Sacn)->text(),
        "Zustand: multicast interface 203.0.113.77: Cannot assign requested address");
    EXPECT_TRUE(notices.isEmpty()) << "no message box for a network problem";

    // Switched off, the output's line says so and later reports of it are dropped.
    field<QCheckBox>(NetworkField::SacnEnabled)->setChecked(false);
    clickApply();
    runFor(100);
    // After switching the output off, its line reads "aus" and the notice has been cleared, even
    // though the earlier error was already reported.
    EXPECT_EQ(window().statusLabel(NetworkProtocol::Sacn)->text(), "Zustand: aus");
    EXPECT_EQ(window().notice()->text(), "");
}

TEST_F(NetworkOutputTest, AFaultyFileIsNamedByLineAndKeptBesideTheFirstSave)
{
    auto settings = defaultNetworkSettings();
    settings.ola.enabled = true;
    writeNetworkSettings(folder / "network.ini", settings);
    auto lines = readTextLines(folder / "network.ini");
    lines[15] = "sieben";
    writeTextLines(folder / "network.ini", lines);
    start();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith("Die Netzwerkeinstellungen wurden nicht geladen; alle Netzwerkausgaben bleiben aus.\n"))
        << notices[0].toStdString();
    EXPECT_TRUE(notices[0].endsWith("network.ini, Zeile 16: OLA Universum: „sieben“ ist keine ganze Zahl von 0 bis 65535."))
        << notices[0].toStdString();
    EXPECT_FALSE(program->network.running(NetworkProtocol::Ola));
    // A file that could not be loaded stays untouched on disk while the program starts.
    EXPECT_EQ(readTextLines(folder / "network.ini"), lines);

    openWindow();
    field<QCheckBox>(NetworkField::OlaEnabled)->setChecked(true);
    clickApply();
    EXPECT_TRUE(program->network.running(NetworkProtocol::Ola));
    // The first save after a failed load keeps the faulty file as network.ini.damaged and only
    // then writes a new network.ini.
    EXPECT_EQ(readTextLines(folder / "network.ini.damaged"), lines);
    EXPECT_TRUE(readNetworkSettings(folder / "network.ini").ola.enabled);
}

TEST_F(NetworkOutputTest, OlasLibrariesAreLoadedOnlyWhenAnOlaOutputIsFirstMade)
{
    start();
    openWindow();
    // libraryLoaded searches /proc/self/maps, so this checks that the file is not mapped into this
    // process.
    EXPECT_FALSE(libraryLoaded("libola")) << "a desk that never sends to OLA carries no OLA libraries";
    EXPECT_FALSE(libraryLoaded("corvela-ola"));
    field<QCheckBox>(NetworkField::SacnEnabled)->setChecked(true);
    clickApply();
    EXPECT_FALSE(libraryLoaded("libola")) << "another output needs none of them";

    // No olad needs to listen: the output is made, and any problem is olad's, never the module's.
    field<QCheckBox>(NetworkField::OlaEnabled)->setChecked(true);
    clickApply();
    EXPECT_TRUE(program->network.running(NetworkProtocol::Ola));
    EXPECT_TRUE(libraryLoaded("corvela-ola"));
    EXPECT_TRUE(libraryLoaded("libola"));
    runFor(300);
    const QString status = window().statusLabel(NetworkProtocol::Ola)->text();
    EXPECT_FALSE(status.contains("corvela-ola")) << status.toStdString();
    // Without a running olad, the status may read either "sendet" or a report from olad, but never
    // an error that names the module.
    EXPECT_TRUE(status == "Zustand: sendet" || status.startsWith("Zustand: olad")) << status.toStdString();
}

} // namespace
} // namespace corvela::testing
