/*
 * Exercises the group windows. Channel lists typed into a group make or reveal fader columns,
 * faders and flash buttons write desk levels, and a timer tick moves the faders to levels written
 * elsewhere. Several tests check which columns each tick updates: columns in sight follow at once,
 * while covered or hidden ones wait and catch up when they come into sight. Those tests compare
 * the pixels on screen with each control's own rendering. Other tests cover resizing, focus on
 * opening, the trackball area and renaming. Helpers reach a group by its one-based number and
 * answer its channel prompt through the fixture's reply queue.
 */
#include "program_fixture.h"

#include "devices/column_levels.h"
#include "app/on_screen.h"
#include "console/universe_view.h"
#include "devices/group_window.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSlider>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace corvela::testing {
namespace {

class GroupWindowTest : public ProgramTest {
protected:
    // groupWindows is zero-based, so group 1 is index 0.
    GroupWindow& group(int number) { return *program->groupWindows[static_cast<std::size_t>(number - 1)]; }
    void showGroup(int number) { frame().menuItem("menuShowGroup" + std::to_string(number))->trigger(); }
    // The reply is queued before the action fires, because the action asks for the channel list at
    // once.
    void assignChannels(int number, const QString& typed)
    {
        answerNext(Reply::Type, typed);
        group(number).findChild<QAction*>("menuChannelAssignment")->trigger();
    }
    std::vector<QString> shownCaptions(int number)
    {
        // Over the columns made so far: asking for another would make it.
        std::vector<QString> captions;
        // Each column made holds one QSlider, so the slider count is the number of columns made,
        // including columns hidden after a shorter list.
        const auto made = static_cast<int>(group(number).findChildren<QSlider*>().size());
        for (int column = 1; column <= made; ++column) {
            // isVisibleTo the group, rather than isVisible, counts a caption even when the group
            // window itself is not on screen.
            if (group(number).column(column)->button()->isVisibleTo(&group(number)))
                captions.push_back(group(number).column(column)->button()->text());
        }
        return captions;
    }
};

TEST_F(GroupWindowTest, ChannelListsGiveFadersAndRefusedListsChangeNothing)
{
    start();
    showGroup(2);
    assignChannels(2, "3-7");
    EXPECT_EQ(shownCaptions(2), (std::vector<QString>{"3", "4", "5", "6", "7"}));
    EXPECT_EQ(program->groups[1].channels, (std::vector<int>{3, 4, 5, 6, 7}));

    // Twenty-one channels is one over the limit. The same notice covers both the count limit and
    // the highest channel.
    assignChannels(2, "1-21");
    EXPECT_EQ(notices.back(), "Max. 20 Kanäle und höchster Kanal ist 510");
    assignChannels(2, "12,a");
    EXPECT_EQ(notices.back(), "Error!!");
    // Channel 600 lies above 510, so this list is refused for its range.
    assignChannels(2, "12,600");
    EXPECT_EQ(notices.back(), "Nur Kanäle von 1-510 !");
    // None of the three refused lists changed the five columns shown for 3-7.
    EXPECT_EQ(shownCaptions(2).size(), 5u);

    assignChannels(2, "12,14,17");
    EXPECT_EQ(shownCaptions(2), (std::vector<QString>{"12", "14", "17"}));
    // Escaping the channel prompt empties the group instead of leaving its channels.
    answerNext(Reply::Escape);
    group(2).findChild<QAction*>("menuChannelAssignment")->trigger();
    EXPECT_TRUE(shownCaptions(2).empty());
    EXPECT_TRUE(program->groups[1].channels.empty());
}

TEST_F(GroupWindowTest, ColumnsAreMadeWhenChannelsFirstNeedThemAndWorkLikeTheFirstOnes)
{
    start();
    // Empty groups hold no fader controls: start-up does not make two hundred of them.
    for (int number = 1; number <= kGroupCount; ++number)
        EXPECT_TRUE(group(number).findChildren<QSlider*>().isEmpty()) << number;

    showGroup(1);
    assignChannels(1, "1-3");
    EXPECT_EQ(group(1).findChildren<QSlider*>().size(), 3);
    // Grown in the open window: the new columns stand in the row, show their channels and levels,
    // and take presses as the first ones do.
    program->desk.level[6] = 200;
    assignChannels(1, "1-6");
    EXPECT_EQ(group(1).findChildren<QSlider*>().size(), 6);
    EXPECT_EQ(shownCaptions(1), (std::vector<QString>{"1", "2", "3", "4", "5", "6"}));
    // The spacing between the first two faders is the pitch that every grown column must keep.
    const int pitch = group(1).column(2)->fader()->x() - group(1).column(1)->fader()->x();
    EXPECT_GT(pitch, 0);
    for (int number = 2; number <= 6; ++number) {
        const FaderColumn& column = *group(1).column(number);
        EXPECT_EQ(column.fader()->x() - group(1).column(number - 1)->fader()->x(), pitch) << number;
        EXPECT_EQ(column.fader()->y(), group(1).column(1)->fader()->y()) << number;
        EXPECT_TRUE(column.fader()->isVisible()) << number;
    }
    runFor(100);
    EXPECT_EQ(group(1).column(6)->valueLabel()->text().trimmed(), "200");
    // Faders run inverted, with value equal to 255 minus level, so level 200 shows as 55.
    EXPECT_EQ(group(1).column(6)->fader()->value(), 55);
    group(1).activateWindow();
    QTest::mouseClick(group(1).column(6)->valueLabel(), Qt::LeftButton);
    EXPECT_EQ(program->scenes.marks[6], FaderMark::Marked);
    // Pressing the button flashes the channel to 255, and releasing it restores 0, the level held
    // before.
    QTest::mousePress(group(1).column(5)->button(), Qt::LeftButton);
    EXPECT_EQ(program->desk.level[5], 255);
    QTest::mouseRelease(group(1).column(5)->button(), Qt::LeftButton);
    EXPECT_EQ(program->desk.level[5], 0);

    // Shrunk again, the columns made stay and hide.
    assignChannels(1, "9");
    EXPECT_EQ(group(1).findChildren<QSlider*>().size(), 6);
    EXPECT_EQ(shownCaptions(1), (std::vector<QString>{"9"}));
}

TEST_F(GroupWindowTest, AnEmptyGroupOpensInFrontWithTheKeyboardAndItsWholeStatusBar)
{
    start();
    console().fader(1)->setFocus();
    showGroup(1);
    auto* window = group(1).parentWidget();
    // The keyboard left the console, so the console does not come back over the group.
    EXPECT_TRUE(window->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == window);
    EXPECT_EQ(frame().mdiArea()->activeSubWindow(), window);
    auto* statusBar = group(1).findChild<QStatusBar*>("StatusBar1");
    // A status bar at least as wide as its size hint cuts off none of its panels.
    EXPECT_GE(statusBar->width(), statusBar->sizeHint().width());
}

TEST_F(GroupWindowTest, ResizedByTheOperatorTheFadersFillTheWindowUntilTheNextLayout)
{
    start();
    showGroup(1);
    assignChannels(1, "1-3");
    GroupWindow& g1 = group(1);
    auto* window = g1.parentWidget();
    const QRect fader = g1.column(2)->fader()->geometry();
    const QRect label = g1.column(2)->valueLabel()->geometry();
    const QRect area = g1.area()->geometry();
    // boxLeft is the left edge from which horizontal scaling is measured.
    const int boxLeft = g1.column(1)->fader()->x() - 11;
    const QSize laidOut = g1.size();

    // The width grows by the span right of boxLeft, so that span about doubles (fx above 1.9), and
    // the height grows by half (fy above 1.4).
    window->resize(window->width() + (laidOut.width() - boxLeft), window->height() + laidOut.height() / 2);
    const double fx = static_cast<double>(g1.width() - boxLeft) / (laidOut.width() - boxLeft);
    const double fy = static_cast<double>(g1.height()) / laidOut.height();
    ASSERT_GT(fx, 1.9);
    ASSERT_GT(fy, 1.4);
    // Edges are rounded to nearest. For a fader 100 pixels right of boxLeft and fx of 2.0, the
    // expected x is boxLeft plus 200.
    auto scaled = [](int value, double factor) { return static_cast<int>(std::nearbyint(value * factor)); };
    EXPECT_EQ(g1.column(2)->fader()->geometry(), QRect(boxLeft + scaled(fader.x() - boxLeft, fx), scaled(fader.y(), fy),
                                                      scaled(fader.width(), fx), scaled(fader.height(), fy)));
    EXPECT_EQ(g1.column(2)->valueLabel()->size(), QSize(scaled(label.width(), fx), scaled(label.height(), fy)));
    EXPECT_EQ(g1.area()->geometry(), area); // the ball's pixels stand for levels
    auto* statusBar = g1.findChild<QStatusBar*>("StatusBar1");
    // The status bar is pinned to the bottom edge of the resized group.
    EXPECT_EQ(statusBar->geometry().bottom(), g1.height() - 1);

    // A new channel list lays the window out at its designed size again.
    assignChannels(1, "1-4");
    EXPECT_EQ(g1.size().height(), laidOut.height());
    // The relayout after a new channel list puts the fader back exactly where it was before the
    // resize.
    EXPECT_EQ(g1.column(2)->fader()->geometry(), fader);

    // G4 keeps its layout unless zoom is on.
    showGroup(4);
    assignChannels(4, "5-6");
    const QRect g4Fader = group(4).column(1)->fader()->geometry();
    group(4).parentWidget()->resize(group(4).parentWidget()->size() + QSize(200, 200));
    EXPECT_EQ(group(4).column(1)->fader()->geometry(), g4Fader);
}

TEST_F(GroupWindowTest, FadersWriteLevelsAndFollowThemWhileShown)
{
    start();
    showGroup(1);
    assignChannels(1, "4,9");
    auto* fader = group(1).column(1)->fader();
    fader->setFocus();
    // One PageUp on the focused fader writes level 10, which its label shows at once.
    QTest::keyClick(fader, Qt::Key_PageUp);
    EXPECT_EQ(program->desk.level[4], 10);
    EXPECT_EQ(group(1).column(1)->valueLabel()->text(), " 10");

    // The tick moves the faders to levels others wrote, and writes none itself.
    program->desk.level[9] = 100;
    runFor(100);
    // 155 is 255 minus 100, and the level itself stays at 100 because the tick only reads it.
    EXPECT_EQ(group(1).column(2)->fader()->value(), 155);
    EXPECT_EQ(program->desk.level[9], 100);

    // A hidden window is left alone until it is shown again.
    group(1).parentWidget()->close();
    program->desk.level[9] = 30;
    runFor(100);
    EXPECT_EQ(group(1).column(2)->fader()->value(), 155);
    showGroup(1);
    // Showing the window again updates it at once: 225 is 255 minus 30, with no tick run since.
    EXPECT_EQ(group(1).column(2)->fader()->value(), 225);

    // Flash and release bring the level back.
    QTest::mousePress(group(1).column(2)->button(), Qt::LeftButton);
    EXPECT_EQ(program->desk.level[9], 255);
    QTest::mouseRelease(group(1).column(2)->button(), Qt::LeftButton);
    // Release restores 30, the level another writer set, not the 0 the channel had at the start.
    EXPECT_EQ(program->desk.level[9], 30);
}

TEST_F(GroupWindowTest, ColumnsInSightFollowEveryTickAndCoveredOnesCatchUpWithTheRightPixels)
{
    start();
    showGroup(1);
    assignChannels(1, "1-20");
    frame().showNormal();
    // A frame this large keeps all 20 columns inside it, so covering is the only thing that hides
    // them.
    frame().resize(1500, 900); // every column inside the frame
    auto* window = group(1).parentWidget();
    window->move(0, 0);
    window->raise();
    // Another window over the right half of the group's columns.
    frame().showChildWindow(program->universe);
    auto* cover = program->universe->parentWidget();
    // The cover's left edge is placed at column 11's area in MDI-area coordinates, and its size is
    // that of the group window, so columns 11 to 20 lie under it.
    const QPoint coverAt = group(1).mapTo(window->parentWidget(), QPoint(group(1).column(11)->area().left(), 0));
    cover->setGeometry(QRect(coverAt, QSize(window->width(), window->height())));
    cover->raise();
    runFor(60);
    const auto coveredColumn = [&](int number) {
        const QRect area = group(1).column(number)->area().translated(group(1).mapTo(window->parentWidget(), QPoint()));
        return cover->geometry().contains(area);
    };
    ASSERT_FALSE(coveredColumn(10));
    ASSERT_TRUE(coveredColumn(11));
    ASSERT_TRUE(coveredColumn(20));

    // Grabs what the top-level window shows on screen at the widget's place. Comparing that with
    // the widget's own grab checks that the screen shows the current state and not an older paint.
    const auto shown = [&](QWidget* widget) {
        QWidget* top = widget->window();
        const QPoint at = widget->mapTo(top, QPoint(0, 0));
        return top->screen()->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height()).toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto expectColumnsShowLevels = [&](int first, int last, const char* when) {
        for (int number = first; number <= last; ++number) {
            const FaderColumn& column = *group(1).column(number);
            EXPECT_EQ(column.fader()->value(), 255 - program->desk.level[number]) << when << " column " << number;
            EXPECT_EQ(column.valueLabel()->text(), QString::fromStdString(columnLabel(program->desk, number)))
                << when << " column " << number;
            for (QWidget* control : {static_cast<QWidget*>(column.fader()), static_cast<QWidget*>(column.valueLabel())}) {
                EXPECT_EQ(shown(control), control->grab().toImage().convertToFormat(QImage::Format_RGB32))
                    << when << " " << control->objectName().toStdString();
            }
        }
    };
    // Small steps as a fade makes them and jumps across the whole travel, every column each tick.
    for (int step = 0; step < 12; ++step) {
        for (int channel = 1; channel <= 20; ++channel) {
            // Every third channel jumps; for example, channel 3 at step 1 becomes (111 + 90) % 256
            // = 201. The others move in small steps: channel 1 at step 1 becomes 12 + 3 = 15,
            // clamped at 255.
            const int level = channel % 3 == 0 ? (channel * 37 + step * 90) % 256 : std::clamp(channel * 12 + step * 3, 0, 255);
            program->desk.level[channel] = static_cast<std::uint8_t>(level);
        }
        runFor(40);
    }
    runFor(60);
    expectColumnsShowLevels(1, 10, "in sight");
    // Channel 20 ends at 240 + 33 clamped to 255, which is fader value 0, while its covered column
    // still holds its earlier value.
    EXPECT_NE(group(1).column(20)->fader()->value(), 255 - program->desk.level[20]); // left while covered

    cover->hide();
    runFor(80);
    expectColumnsShowLevels(1, 20, "uncovered");

    // Covered again, then the cover goes below it with nothing moved or resized.
    cover->show();
    cover->raise();
    for (int channel = 1; channel <= 20; ++channel)
        program->desk.level[channel] = static_cast<std::uint8_t>(30 + channel * 9);
    runFor(80);
    EXPECT_NE(group(1).column(20)->fader()->value(), 255 - program->desk.level[20]); // left while covered
    // stackUnder changes only the stacking, with nothing moved or resized, and the covered columns
    // must still catch up.
    cover->stackUnder(window);
    runFor(80);
    expectColumnsShowLevels(1, 20, "cover below");

    // The operator widens the window: the columns move, and those that come into sight follow.
    window->resize(window->width() + 200, window->height());
    for (int channel = 1; channel <= 20; ++channel)
        program->desk.level[channel] = static_cast<std::uint8_t>(200 - channel * 7);
    runFor(80);
    expectColumnsShowLevels(1, 20, "widened");
}

TEST_F(GroupWindowTest, AWindowMovedOrShrunkOffTheColumnsLetsThemFollowAtTheNextTick)
{
    start();
    showGroup(1);
    assignChannels(1, "1-3");
    frame().showNormal();
    frame().resize(1500, 900);
    auto* window = group(1).parentWidget();
    window->move(0, 0);
    // A plain window over the three columns, well inside the area: moving or shrinking it changes
    // no scroll bar and moves nothing inside it, only its own place or size.
    auto* cover = frame().mdiArea()->addSubWindow(new QWidget);
    cover->show();
    QRect columns;
    for (int number = 1; number <= 3; ++number)
        columns |= group(1).column(number)->area().translated(group(1).mapTo(window->parentWidget(), QPoint()));
    // The cover reaches 5 pixels past the three columns on every side.
    const QRect covering = columns.adjusted(-5, -5, 5, 5);
    const auto coverColumns = [&] {
        cover->setGeometry(covering);
        cover->raise();
        runFor(60);
        // uncoveredRegion gives what is left in sight of the group. Nothing of column 2 may be in
        // sight once the cover is up.
        ASSERT_TRUE(uncoveredRegion(&group(1)).intersected(group(1).column(2)->area()).isEmpty());
    };
    // Writes one level to all three channels, then checks columns from first onward. Columns
    // before first are still under the cover and go unchecked.
    const auto expectLevelsAfterTicks = [&](std::uint8_t level, const char* when, int first = 1) {
        for (int channel = 1; channel <= 3; ++channel)
            program->desk.level[channel] = level;
        runFor(80);
        for (int number = first; number <= 3; ++number)
            EXPECT_EQ(group(1).column(number)->fader()->value(), 255 - level) << when << " column " << number;
    };
    coverColumns();
    program->desk.level[2] = 90;
    runFor(80);
    // 165, which is 255 minus 90, must not be shown while column 2 is covered.
    ASSERT_NE(group(1).column(2)->fader()->value(), 255 - 90); // left while covered

    // The cover moves below itself by its own height plus 20 pixels, clear of the columns, with
    // its size unchanged. Level 120 should then show as 135.
    cover->move(covering.topLeft() + QPoint(0, covering.height() + 20));
    expectLevelsAfterTicks(120, "cover moved away");
    coverColumns();
    // A width running from the columns' left edge to column 2's left edge leaves only column 1
    // under the cover. That is why checks start at column 2, where 33 shows as 222.
    cover->resize(group(1).column(2)->area().left() - columns.left(), covering.height()); // off columns 2 and 3
    expectLevelsAfterTicks(33, "cover narrowed", 2);
}

TEST_F(GroupWindowTest, ColumnsThatMoveIntoSightFollowTheLevelsThoughTheWindowsPlaceInSightStays)
{
    start();
    showGroup(1);
    assignChannels(1, "1-20");
    auto* window = group(1).parentWidget();
    window->move(0, 0);
    window->raise();
    runFor(60);
    // Wider than the frame: narrowed by the operator but still wider, its faders close up while
    // the part of the window in sight stays the same, and columns from beyond come into it.
    const QRegion before = uncoveredRegion(&group(1));
    const auto inSight = [&](int number) { return uncoveredRegion(&group(1)).intersects(group(1).column(number)->area()); };
    // Finds the first column not in sight before the resize. The assert below requires that at
    // least one such column exists.
    int firstOutside = 1;
    while (firstOutside <= 20 && inSight(firstOutside))
        ++firstOutside;
    ASSERT_LE(firstOutside, 20);
    // Viewport width plus 60 keeps the window wider than the viewport. Its part in sight therefore
    // stays the same, as the next assert checks, while the columns close up.
    window->resize(frame().mdiArea()->viewport()->width() + 60, window->height());
    runFor(60);
    ASSERT_EQ(uncoveredRegion(&group(1)), before);
    ASSERT_TRUE(inSight(firstOutside));
    for (int channel = 1; channel <= 20; ++channel)
        program->desk.level[channel] = static_cast<std::uint8_t>(10 + channel * 11);
    runFor(80);
    for (int number = 1; number <= 20; ++number) {
        // Only columns in sight after the resize are checked, since covered ones may lag.
        if (inSight(number)) {
            EXPECT_EQ(group(1).column(number)->fader()->value(), 255 - program->desk.level[number]) << number;
        }
    }
}

TEST_F(GroupWindowTest, TrackballChannelsGiveAnEmptyGroupItsFadersAndTheBallDrivesThem)
{
    start();
    showGroup(3);
    // Three replies are queued. The two equal 5s are refused with a notice, and the group ends
    // with channels 5 and 6, with X on channel 5.
    answerInOrder({{Reply::Type, "5"}, {Reply::Type, "5"}, {Reply::Type, "5,6"}});
    group(3).findChild<QAction*>("menuTrackballAssignment")->trigger();
    EXPECT_EQ(notices.back(), "Gleiche Kanalzuweisung nicht möglich !");
    EXPECT_EQ(program->groups[2].channels, (std::vector<int>{5, 6}));
    EXPECT_EQ(shownCaptions(3), (std::vector<QString>{"5", "6"}));
    EXPECT_EQ(group(3).statusPanel(0)->text(), "X-Control: Chn5");

    auto* area = group(3).area();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(area, QPoint(0, 0));
    // This hand-built move carries the held left button in its buttons argument, and it ends at
    // (2,3) near the area's top-left corner.
    QMouseEvent drag(QEvent::MouseMove, QPointF(2, 3), area->mapToGlobal(QPointF(2, 3)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drag);
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(2, 3));
    // The drag toward the corner drives both channels to full level, 255.
    EXPECT_EQ(program->desk.level[5], 255);
    EXPECT_EQ(program->desk.level[6], 255);
    EXPECT_EQ(group(3).statusPanel(2)->text(), "X-Value: 255");

    // The ball follows levels others write.
    program->desk.level[5] = 0;
    program->desk.level[6] = 100;
    runFor(100);
    // After a tick the ball follows the written levels. x is 255 minus channel 5's level 0, and
    // the expected y is 255 minus channel 6's 100, plus 11.
    EXPECT_EQ(area->ball(), (BallPosition{255, 155 + 11}));
}

TEST_F(GroupWindowTest, RenameReachesTheWindowMenu)
{
    start();
    answerNext(Reply::Type, "Spots");
    // The typed name becomes both the window title and the text of the frame's menu entry for
    // group 4.
    group(4).findChild<QAction*>("menuGroupName")->trigger();
    EXPECT_EQ(group(4).windowTitle(), "Spots");
    EXPECT_EQ(frame().menuItem("menuShowGroup4")->text(), "Spots");
    frame().setLanguage(Language::English);
    // The language switch retranslates the group's own menu action.
    EXPECT_EQ(group(4).findChild<QAction*>("menuGroupName")->text(), "&Group name");
}

} // namespace
} // namespace corvela::testing
