#pragma once
// One channel column of the console, a group window or a device window: value label, fader and
// flash button. The three stay direct children of their window, so the zoom scales each of them
// like any other control. Every setter changes only what differs: windows refresh their columns
// every output tick, and a text, colour or position already shown is not set again.

#include "console/channel_fader.h"
#include "console/value_label.h"
#include "output/desk.h"
#include "scenes/scene_store.h"

#include <QLabel>
#include <QObject>

#include <functional>
#include <string>

namespace corvela {

// Caption colour of a flash button for its channel's mode: plain black, mastered red, global-linked blue.
QColor modeColour(ChannelMode mode);
// Colour of a value label for its channel's fader mark: lime parked, fuchsia marked for the next
// scene, otherwise the window's plain text colour (also for no channel).
QColor markColour(const SceneStore& scenes, int channel, const QColor& plain);

void setTextIfChanged(QAbstractButton* button, const QString& text);
void setTextIfChanged(QLabel* label, const QString& text);
// Colours a label's text through its palette.
void setLabelColour(QWidget* label, const QColor& colour);

// A fader's hint: its channel's function name ("Fader" and the number when blank), "No Function"
// without a channel.
QString faderHint(const Desk& desk, int channel);
// Calls back with the channel whose function name changed (0: several) until the owner goes.
void followChannelNames(Desk& desk, QObject* owner, const std::function<void(int channel)>& changed);

// What a column shows, taken from the desk: a column whose source is the one it was last drawn
// from is passed over at the output tick.
struct ColumnSource {
    int channel = -1;
    bool enabled = false;
    int position = 0;
    int selection = 0;
    char flag = 0;
    int shown = 0;
    ChannelMode mode = ChannelMode::Plain;
    QRgb mark = 0;
    bool operator==(const ColumnSource&) const = default;
};

// The part of a column's source that its channel gives (channel, flag, shown level, mode, mark);
// the caller adds the fader's position and selection.
ColumnSource channelColumnSource(const Desk& desk, const SceneStore& scenes, int channel, const QColor& plainText);

class FaderColumn : public QObject {
    Q_OBJECT
public:
    // Creates "Wert"number, "Fader"number and the flash button on the parent.
    FaderColumn(QWidget* parent, int number, const QString& buttonName);

    ValueLabel* valueLabel() const { return label_; }
    ChannelFader* fader() const { return fader_; }
    FlashButton* button() const { return button_; }
    // Where the label, fader and button stand in the parent; kept until one of them moves.
    QRect area() const;

    // Moves the fader and the start of its selection bar without reporting a move and shows the
    // value text, with the controls' own repaints held back: returns what changed, in the
    // parent's coordinates, so that a window repaints its changed columns at once.
    QRect showLevel(int position, int selectionStart, const std::string& text);
    void setValueText(const QString& text);
    void setMarkColour(const QColor& colour);
    void setCaption(const QString& text);
    void setModeColour(const QColor& colour);
    void setHint(const QString& hint);
    // The hint of a column over this channel.
    void showChannelName(const Desk& desk, int channel) { setHint(faderHint(desk, channel)); }
    void setShown(bool shown);
    void setColumnEnabled(bool enabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void moved(int position);
    void flashDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void flashUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void menuRequested(const QPoint& globalPosition);

private:
    ValueLabel* label_;
    ChannelFader* fader_;
    FlashButton* button_;
    // The colours the label and the button show, kept here: asking the widgets' palettes costs
    // more than the comparison, and only this column sets them.
    QColor markColour_;
    QColor modeColour_;
    mutable QRect area_;
};

} // namespace corvela
