/*
 * Exercises the running console window through the ProgramTest fixture. Each test calls start(),
 * then either drives controls with QTest clicks, keys and sent events or writes the desk directly.
 * It advances the event loop with runFor and checks the recorded packets, the faders, the value
 * labels and the notices. Prompts are answered ahead of time with answerNext before the action
 * that opens them. Lower-half packets begin with 0x7F and carry channel n at index n. Upper-half
 * packets begin with 0xFF and carry channel n at index n - 255.
 */
#include "program_fixture.h"

#include "console/channel_fader.h"
#include "console/universe_view.h"
#include "scenes/scene_desk.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>
#include <thread>

namespace corvela::testing {
namespace {

using ConsoleTest = ProgramTest;

TEST_F(ConsoleTest, StartsWithConsoleAndSendsAlternatingHalves)
{
    start();
    EXPECT_EQ(frame().windowTitle(), "Corvela   Velmora DMX CONTROL");
    EXPECT_TRUE(console().outputTimerActive());
    EXPECT_EQ(control<QPushButton>("StartBtn")->text(), "DM&X Freeze");
    // 100 ms of running gives at least two ticks, and the halves alternate starting with the lower
    // one.
    runFor(100);
    const auto sent = packets();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0][0], 0x7F);
    EXPECT_EQ(sent[1][0], 0xFF);
}

TEST_F(ConsoleTest, PacketsKeepTheirTimeWhileTheWindowsAreBusy)
{
    start();
    // Written before the sleep so that the tick's copy of channel 1 is already 77 when the GUI
    // thread stops.
    program->desk.level[1] = 77;
    runFor(40); // the level reaches the tick's thread
    const auto before = packets().size();
    // A window that draws for 300 ms holds up the desk's thread, not the output tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto sent = packets();
    // The GUI thread slept for the whole 300 ms, so any packets counted here were sent by the
    // output tick on its own.
    EXPECT_GE(sent.size() - before, 8u); // ten ticks' time, some slack for a busy machine
    ASSERT_FALSE(sent.empty());
    // Searches backwards from the newest packet for the latest lower half; index 1 of that packet
    // is channel 1.
    const auto lower = std::find_if(sent.rbegin(), sent.rend(), [](const Packet& p) { return p[0] == 0x7F; });
    ASSERT_NE(lower, sent.rend());
    EXPECT_EQ((*lower)[1], 77);
}

TEST_F(ConsoleTest, FadersUnderAnotherWindowAreLeftAndCatchUpWhenTheyComeIntoSight)
{
    start();
    // Freezing stops the tick's redraws, so only the explicit refresh and redraw below can change
    // the faders.
    QTest::mouseClick(control<QPushButton>("StartBtn"), Qt::LeftButton); // frozen: no tick redraws
    // Another window over the left half of the console, fader 1 among them; nothing else over it.
    auto* consoleWindow = console().parentWidget();
    // The scene desk is hidden so that the universe window is the only one over the console.
    program->sceneDesk->parentWidget()->hide();
    frame().showChildWindow(program->universe);
    auto* cover = program->universe->parentWidget();
    // The cover starts at the console window's corner and takes half its width and all its height,
    // which puts fader 1 under it and leaves fader 12 outside.
    cover->setGeometry(QRect(consoleWindow->pos(), QSize(consoleWindow->width() / 2, consoleWindow->height())));
    cover->raise();
    runFor(30);
    program->desk.level[1] = 90;
    program->desk.level[12] = 80; // fader 12 stays in sight
    // The refresh and redraw update the faders in sight and skip the covered ones, so label 1
    // keeps its old text.
    program->console.refresh();
    console().redraw();
    // A label's first character is the flag slot: a space for a plain channel, the flag letter
    // otherwise ("s0" in FlashTypePromptMakesASwitch).
    EXPECT_EQ(valueLabel(1).text(), " 0");
    EXPECT_EQ(valueLabel(12).text(), " 80");

    cover->hide();
    runFor(50);
    // Uncovering the console lets the next ticks bring the skipped fader up to date.
    EXPECT_EQ(valueLabel(1).text(), " 90");
    // Sliders run upside down: value = 255 - level, so level 90 puts the slider at 165.
    EXPECT_EQ(control<QSlider>("Fader1")->value(), 255 - 90);
}

TEST_F(ConsoleTest, TicksShowWhatOtherWindowsChangedAndAnIdleTickPaintsNoColumn)
{
    start();
    runFor(60);
    // Another window writes the desk directly; the next ticks show it on the console.
    program->desk.level[2] = 40;
    program->desk.functionName.set(3, "Spot pan");
    // A marked channel's label text turns magenta, and a globally linked channel's flash caption
    // turns blue.
    program->scenes.marks[4] = FaderMark::Marked;
    program->desk.mode[5] = ChannelMode::GlobalLinked;
    runFor(100);
    EXPECT_EQ(valueLabel(2).text(), " 40");
    EXPECT_EQ(control<QSlider>("Fader2")->value(), 255 - 40);
    EXPECT_EQ(control<QSlider>("Fader3")->toolTip(), "Spot pan");
    EXPECT_EQ(valueLabel(4).palette().color(QPalette::WindowText), QColor(255, 0, 255));
    EXPECT_EQ(flashButton(5)->palette().color(QPalette::ButtonText), QColor(Qt::blue));

    // Nothing changes: ticks go on, and no fader column paints.
    struct PaintCounter : QObject {
        // Counts Paint events on every filtered widget.
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The bool adds 1 for a paint and 0 otherwise, and the event is never swallowed.
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    // Each column's label, fader and flash button are watched, so a paint anywhere in a column is
    // counted.
    for (int k = 1; k <= kConsoleFaders; ++k) {
        valueLabel(k).installEventFilter(&counter);
        console().fader(k)->installEventFilter(&counter);
        flashButton(k)->installEventFilter(&counter);
    }
    const auto before = packets().size();
    runFor(200);
    // At least four packets in 200 ms show that ticks kept running while nothing was painted.
    EXPECT_GE(packets().size() - before, 4u);
    EXPECT_EQ(counter.paints, 0);
    // A single changed level must make some column paint again.
    program->desk.level[6] = 9;
    runFor(100);
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(valueLabel(6).text(), " 9");
}

TEST_F(ConsoleTest, FadersOnScreenMatchAFreshPaintAfterLevelsMoveEachTick)
{
    start();
    runFor(60);
    // The focused fader draws its focus frame with the handle, so that drawing is compared as
    // well.
    console().fader(3)->setFocus(); // the focused one draws its focus with the handle
    // What the window shows: the backing store's pixels, which only the repainted parts change.
    const auto shown = [&](QWidget* widget) {
        QWidget* top = widget->window();
        const QPoint at = widget->mapTo(top, QPoint(0, 0));
        return top->screen()->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height()).toImage();
    };
    // Mastered channels show their level beside the fader: the bar's end moves on its own.
    for (int channel : {2, 5, 8, 11})
        program->desk.mode[channel] = ChannelMode::Mastered;
    // The master alone first, then small steps as a fade makes them, jumps across the whole
    // travel, and the ends, with the master moving too.
    for (int step = 0; step < 16; ++step) {
        // The master moves every step in steps of 13, from 0 up to 195 at step 15.
        program->desk.masterPosition = step * 13;
        // Levels change only from step 2 on, so steps 0 and 1 move the master alone.
        for (int channel = 1; channel <= kConsoleFaders && step >= 2; ++channel) {
            // Step 15 sets odd channels to 255 and even ones to 0. Every third channel jumps, e.g.
            // channel 3 at step 2 gives (111 + 180) % 256 = 35. The rest creep, e.g. channel 1 at
            // step 2 gives 20 + 6 = 26 and channel 2 gives 40 - 4 = 36.
            const int level = step == 15 ? 255 * (channel % 2)
                : channel % 3 == 0     ? (channel * 37 + step * 90) % 256
                                       : std::clamp(channel * 20 + step * (channel % 2 ? 3 : -2), 0, 255);
            program->desk.level[channel] = static_cast<std::uint8_t>(level);
        }
        // 40 ms lets at least one tick redraw each step's levels before the next step.
        runFor(40);
    }
    runFor(80);
    for (int fader = 1; fader <= kConsoleFaders; ++fader) {
        ChannelFader* slider = console().fader(fader);
        EXPECT_EQ(slider->value(), 255 - program->desk.level[fader]) << fader;
        // Both images are converted to RGB32 so that only the pixels are compared, not the image
        // formats.
        const QImage fresh = slider->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown(slider).convertToFormat(QImage::Format_RGB32), fresh) << "fader " << fader;
        const QImage label = valueLabel(fader).grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown(&valueLabel(fader)).convertToFormat(QImage::Format_RGB32), label) << "label " << fader;
    }
}

TEST_F(ConsoleTest, AccessibilityToolsReadTheValueLabelsAsText)
{
    start();
    program->desk.level[2] = 40;
    runFor(80);
    // The interface is taken once and queried again after the level changes, so the name must
    // follow the label's live text.
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(&valueLabel(2));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    EXPECT_EQ(label->text(QAccessible::Name), " 40");
    EXPECT_EQ(label->object()->objectName(), "Wert2");
    program->desk.level[2] = 7;
    runFor(80);
    EXPECT_EQ(label->text(QAccessible::Name), " 7");
}

TEST_F(ConsoleTest, FaderPageAndFlashReachThePackets)
{
    start();
    // Twelve faders per page: page 22 starts at 21 * 12 + 1 = 253, so fader 3 is channel 255 and
    // fader 4 is channel 256.
    QTest::mouseClick(control<QPushButton>("PageButton22"), Qt::LeftButton); // 253-264
    EXPECT_EQ(flashButton(3)->text(), "255");
    EXPECT_EQ(flashButton(4)->text(), "256");
    auto* fader3 = control<QSlider>("Fader3");
    fader3->setFocus();
    QTest::keyClick(fader3, Qt::Key_PageUp); // ten steps up from the bottom
    EXPECT_EQ(program->desk.level[255], 10);
    EXPECT_EQ(valueLabel(3).text(), " 10");

    auto* flash = flashButton(4);
    // A flash sets the level to 255 only while pressed. The 80 ms in between lets ticks send the
    // flashed value before the release sets it back to 0.
    QTest::mousePress(flash, Qt::LeftButton);
    EXPECT_EQ(program->desk.level[256], 255);
    runFor(80);
    QTest::mouseRelease(flash, Qt::LeftButton);
    EXPECT_EQ(program->desk.level[256], 0);

    const auto sent = packets();
    bool lowerSeen = false, upperFlashSeen = false;
    for (const auto& packet : sent) {
        // Channel 255 is the last index of a lower packet, and channel 256 is index 1 of an upper
        // packet.
        lowerSeen |= packet[0] == 0x7F && packet[255] == 10;
        upperFlashSeen |= packet[0] == 0xFF && packet[1] == 255;
    }
    EXPECT_TRUE(lowerSeen);
    EXPECT_TRUE(upperFlashSeen);
}

TEST_F(ConsoleTest, LastPageAndScrollBar)
{
    start();
    // Page 43 starts at 505, so fader 6 is channel 510, the highest. Faders past it show no number
    // and no function.
    QTest::mouseClick(control<QPushButton>("PageButton43"), Qt::LeftButton);
    EXPECT_EQ(flashButton(6)->text(), "510");
    EXPECT_EQ(flashButton(7)->text(), "");
    EXPECT_EQ(control<QSlider>("Fader9")->toolTip(), "No Function");
    EXPECT_EQ(channelScrollBar()->value(), 499);

    // Scrolling shows channel 100 on the first fader but leaves the chosen page at 43.
    channelScrollBar()->setValue(100);
    EXPECT_EQ(flashButton(1)->text(), "100");
    EXPECT_EQ(program->console.chosenPage(), 43);
}

TEST_F(ConsoleTest, CtrlClickMastersAChannelAndBlackoutDarkensIt)
{
    start();
    program->desk.level[2] = 200;
    // Ctrl-click on the flash button masters the channel instead of flashing it.
    QTest::mouseClick(flashButton(2), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(program->desk.mode[2], ChannelMode::Mastered);
    EXPECT_EQ(flashButton(2)->captionColour(), QColor(Qt::red));
    QTest::mouseClick(blackoutButton(), Qt::LeftButton);
    EXPECT_EQ(masterValueLabel()->text(), "0");
    runFor(80);
    // The first 80 ms let the blackout reach the tick. Clearing the record then keeps only packets
    // sent while it is on.
    record->clear();
    runFor(80);
    const auto sent = packets();
    ASSERT_FALSE(sent.empty());
    for (const auto& packet : sent) {
        if (packet[0] == 0x7F) {
            EXPECT_EQ(packet[2], 0);
        }
    }
    // Blackout darkens only the output; the stored level stays 200.
    EXPECT_EQ(program->desk.level[2], 200);
    QTest::mouseClick(blackoutButton(), Qt::LeftButton);
    EXPECT_EQ(masterValueLabel()->text(), "255");
}

TEST_F(ConsoleTest, FreezeStopsSendingAndStartSendsTheStartCommand)
{
    start();
    auto* startButton = control<QPushButton>("StartBtn");
    QTest::mouseClick(startButton, Qt::LeftButton);
    EXPECT_EQ(startButton->text(), "DMX &Start");
    EXPECT_FALSE(console().outputTimerActive());
    // Lets any packet already under way land before the frozen count is taken.
    runFor(40);
    const auto frozenCount = packets().size();
    runFor(100);
    EXPECT_EQ(packets().size(), frozenCount);
    QTest::mouseClick(startButton, Qt::LeftButton);
    EXPECT_EQ(startButton->text(), "DM&X Freeze");
    runFor(60);
    const auto sent = packets();
    ASSERT_GT(sent.size(), frozenCount);
    // The first packet after restarting is the start command, bytes 0xEE and 0x02, sent before any
    // levels.
    EXPECT_EQ(sent[frozenCount][0], 0xEE);
    EXPECT_EQ(sent[frozenCount][1], 0x02);
}

TEST_F(ConsoleTest, ResetWithoutConverterFreezesAndWritesNothing)
{
    start();
    // The converter is reported gone before the reset, and the packets sent earlier are counted on
    // the next line.
    record->attached = false;
    const auto before = packets().size(); // sent while the converter was still there
    QTest::mouseClick(resetButton(), Qt::LeftButton);
    runFor(60);
    EXPECT_EQ(packets().size(), before);
    EXPECT_FALSE(console().outputTimerActive());
    EXPECT_TRUE(program->output.stopFlag());
    EXPECT_EQ(control<QPushButton>("StartBtn")->text(), "DMX &Start");
}

TEST_F(ConsoleTest, DirectValueEntryAndItsRefusal)
{
    start();
    auto* fader = control<QSlider>("Fader5");
    fader->setFocus();
    // The answer is queued before Ctrl+Shift+V opens the value prompt on the focused fader.
    answerNext(Reply::Type, "200");
    QTest::keyClick(fader, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(program->desk.level[5], 200);

    answerNext(Reply::Type, "300");
    QTest::keyClick(fader, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    // 300 is outside 0-255: the level keeps 200 and a notice is shown.
    EXPECT_EQ(program->desk.level[5], 200);
    EXPECT_EQ(notices.value(0), "Nur Werte von 0-255 !");
}

TEST_F(ConsoleTest, RightClickBesideTheFadersRenamesTheChannelOfTheFocusedFader)
{
    start();
    QTest::mouseClick(control<QPushButton>("PageButton2"), Qt::LeftButton); // 13-24
    control<QSlider>("Fader12")->setFocus();
    answerNext(Reply::Type, "Tilt");
    // A point 3 px inside the console's bottom-right corner lies beside the faders. The event is
    // sent to the console itself, not to a fader.
    const QPoint beside(console().width() - 3, console().height() - 3);
    QContextMenuEvent onBackground(QContextMenuEvent::Mouse, beside, console().mapToGlobal(beside));
    QApplication::sendEvent(&console(), &onBackground);
    // Page 2 puts channel 24 on fader 12, so the focused fader decides which channel is renamed.
    EXPECT_EQ(program->desk.functionName[24], "Tilt");

    // The master is no channel fader: nothing is asked.
    control<QSlider>("MasterFader")->setFocus();
    QApplication::sendEvent(&console(), &onBackground);
    EXPECT_FALSE(frame().promptPanel()->isOpen());
    EXPECT_EQ(program->desk.functionName[24], "Tilt");
}

TEST_F(ConsoleTest, FlashTypePromptMakesASwitch)
{
    start();
    program->desk.level[1] = 200;
    program->console.refresh();
    answerNext(Reply::Type, "s");
    // A right press on a flash button asks for the flash type, and "s" stores the flag 's'.
    QTest::mousePress(flashButton(1), Qt::RightButton);
    EXPECT_EQ(program->desk.flag[1], 's');
    QTest::mousePress(flashButton(1), Qt::LeftButton);
    QTest::mouseRelease(flashButton(1), Qt::LeftButton);
    // As a switch, a click toggles the channel: level 200 becomes 0 on release.
    EXPECT_EQ(program->desk.level[1], 0);
    EXPECT_EQ(valueLabel(1).text(), "s0");
}

TEST_F(ConsoleTest, NamedValueWithABadValueStoresNothing)
{
    start();
    answerNext(Reply::Type, "Gobo");
    // The value's answer is queued from a zero-delay timer, which fires only once an event loop
    // runs after the add item is triggered.
    QTimer::singleShot(0, [this] { answerNext(Reply::Type, "999"); });
    // Open the popup of fader 1 and choose the add item.
    auto* fader = control<QSlider>("Fader1");
    // The signal is emitted directly to open the fader's popup without a real right click.
    emit fader->customContextMenuRequested(QPoint(5, 5));
    auto* popup = console().findChild<QMenu*>("FaderPopup");
    ASSERT_TRUE(popup);
    auto* add = faderMenuItem("dazu");
    ASSERT_TRUE(add);
    add->trigger();
    // The name was accepted, but 999 is refused, so no named value is stored for channel 1.
    EXPECT_EQ(program->desk.usedNamedValues(1), 0);
    EXPECT_EQ(notices.value(0), "Nur Werte von 0-255 !");

    answerNext(Reply::Type, "Gobo");
    QTimer::singleShot(0, [this] { answerNext(Reply::Type, "40"); });
    emit fader->customContextMenuRequested(QPoint(5, 5));
    faderMenuItem("dazu")->trigger();
    // With a valid value, one named value is stored and the level jumps to it.
    EXPECT_EQ(program->desk.usedNamedValues(1), 1);
    EXPECT_EQ(program->desk.level[1], 40);
}

// Controls of `window` whose font differs from `font` in family or size, with the font they have.
std::string controlsWithOtherFont(const QWidget& window, const QFont& font)
{
    // Lists "objectName family size" for each child whose family or point size differs. Joined
    // with ", ", an empty result means every control matches, and a failure names the offenders.
    QStringList differing;
    for (const auto* widget : window.findChildren<QWidget*>()) {
        if (widget->isWindow())
            continue; // pop-up menus
        if (widget->font().family() != font.family() || widget->font().pointSize() != font.pointSize())
            differing << widget->objectName() + " " + widget->font().family() + " " + QString::number(widget->font().pointSize());
    }
    return differing.join(", ").toStdString();
}

TEST_F(ConsoleTest, ChosenFontReachesEveryControlWhateverItsColour)
{
    start();
    auto* startButton = control<QPushButton>("StartBtn");
    // Each of the three coloured states is set before the font is applied, to check that colouring
    // a caption does not keep its old font.
    QTest::mouseClick(startButton, Qt::LeftButton);                            // frozen: green caption
    QTest::mouseClick(control<QPushButton>("PageButton3"), Qt::LeftButton); // chosen page: red
    QTest::mouseClick(blackoutButton(), Qt::LeftButton);                    // blackout on: red
    EXPECT_EQ(captionColour(startButton), QColor(Qt::green));
    EXPECT_EQ(captionColour(control<QPushButton>("PageButton3")), QColor(Qt::red));
    EXPECT_EQ(captionColour(blackoutButton()), QColor(Qt::red));

    const QFont chosen("DejaVu Serif", 14);
    console().applyFont(chosen);
    // The prompt panel must take the chosen font too, while its title stays bold.
    EXPECT_EQ(controlsWithOtherFont(console(), chosen), "");
    EXPECT_EQ(controlsWithOtherFont(*frame().promptPanel(), chosen), "");
    EXPECT_TRUE(frame().promptPanel()->findChild<QLabel*>("PromptTitle")->font().bold());

    // Colours that change after the font keep it too, and a colour taken away gives the plain caption back.
    QTest::mouseClick(startButton, Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>("PageButton4"), Qt::LeftButton);
    QTest::mouseClick(blackoutButton(), Qt::LeftButton);
    runFor(80);
    EXPECT_EQ(controlsWithOtherFont(console(), chosen), "");
    // A caption whose colour is removed goes back to the palette's plain button text.
    EXPECT_EQ(captionColour(control<QPushButton>("PageButton3")), console().palette().color(QPalette::ButtonText));
    EXPECT_EQ(captionColour(blackoutButton()), console().palette().color(QPalette::ButtonText));
    EXPECT_EQ(captionColour(control<QPushButton>("PageButton4")), QColor(Qt::red));
}

} // namespace
} // namespace corvela::testing
