/*
 * Builds the channel fader's pop-up menu and runs the questions behind its items. openFaderMenu
 * lists the channel's named values, whose items set the fader through showLevel, and adds items
 * that call askNamedValue and askChannelName. Both ask through the main frame and store the answer
 * through the console. Menu items and questions hold the fader through a QPointer, so a fader that
 * closes in the meantime becomes null and is skipped.
 */
#include "console/fader_menu.h"

#include "surfaces/control_surfaces_window.h"
#include "surfaces/surface_texts.h"

#include "app/extra_texts.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "app/storable_text.h"
#include "app/texts.h"
#include "console/channel_fader.h"
#include "files/text_file.h"

#include <QMenu>

#include <cstdlib>

namespace corvela {

namespace {
// Sets the fader to the distance between the channel's fader reference and the value. With a
// reference of 255, a value of 100 puts the fader at 155; with a reference of 0, at 100. A null
// fader, as a QPointer gives once its fader is gone, makes this do nothing.
void showLevel(Program& program, ChannelFader* fader, int channel, int value)
{
    if (fader)
        fader->setValue(std::abs(program.desk.faderReference[channel] - value));
}
} // namespace

void openFaderMenu(Program& program, QWidget* owner, QPointer<QMenu>& menu, int channel, ChannelFader* fader,
    bool withOverride, const QPoint& globalPosition, const std::optional<SurfaceControl>& learnable)
{
    // A non-channel leaves the previous menu open and builds nothing.
    if (!isChannel(channel))
        return;
    auto& desk = program.desk;
    auto& frame = *program.frame;
    // The previous menu is deleted before the new one is built, so an owner has at most one fader
    // menu at a time; deleting a null QPointer does nothing.
    delete menu;
    menu = new QMenu(owner);
    menu->setObjectName("FaderPopup");
    menu->addAction(QString::fromStdString(desk.faderHint(channel)));
    menu->addSeparator();
    // Items keep a QPointer, so a fader closed while the menu is open is seen as null.
    const QPointer<ChannelFader> target(fader);
    for (int slot = 0; slot < kNamedValueSlots; ++slot) {
        const auto& named = desk.namedValues[channel][static_cast<std::size_t>(slot)];
        // Named values fill the slots from the first one on, so the first blank name ends the
        // list.
        if (named.name.empty())
            break;
        auto* item = menu->addAction(QString::fromStdString(named.name));
        item->setObjectName(QStringLiteral("Grn%1").arg(slot + 1));
        // The value is copied into the item, so the item sets the level it was listed with.
        const int value = named.value;
        QObject::connect(item, &QAction::triggered, owner,
            [&program, target, channel, value] { showLevel(program, target, channel, value); });
    }
    menu->addSeparator();
    auto* add = menu->addAction(frame.text(Slot::NewChannelFunctionTitle));
    add->setObjectName("dazu");
    QObject::connect(add, &QAction::triggered, owner,
        [&program, owner, channel, target] { askNamedValue(program, owner, channel, target); });
    auto* rename = menu->addAction(frame.text(Slot::FaderNameTitle));
    rename->setObjectName("Faderbezeichnug1");
    // The hints of every fader over the channel follow the new name by notice.
    QObject::connect(rename, &QAction::triggered, owner, [&program, channel] { askChannelName(program, channel); });
    if (withOverride) {
        auto* override = menu->addAction("Override");
        override->setObjectName("MOvertake");
        override->setCheckable(true);
        // Checked while the channel's sequence permit is 0.
        override->setChecked(desk.sequencePermit[channel] == 0);
        QObject::connect(override, &QAction::triggered, owner,
            [&program, channel] { program.console.toggleSequencePermit(channel); });
    }
    // Offered only when the caller names a surface control and the surfaces window exists; the
    // item shows that window before learning starts.
    if (learnable && program.surfaces) {
        auto* learn = menu->addAction(qtText(surfaceText(frame.language(), SurfaceText::LearnMenu)));
        learn->setObjectName("LearnMidi");
        QObject::connect(learn, &QAction::triggered, owner, [&program, control = *learnable] {
            program.frame->showChildWindow(program.surfaces);
            program.surfaces->learn(control);
        });
    }
    // popup does not wait, so the function returns while the menu is still open.
    menu->popup(globalPosition);
}

void askNamedValue(Program& program, QWidget* parent, int channel, QPointer<ChannelFader> fader)
{
    auto& frame = *program.frame;
    const QString title = frame.text(Slot::NewChannelFunctionTitle);
    // Full slots are reported before any question, so the operator does not answer for nothing;
    // addNamedValue still reports NoFreeSlot itself.
    if (program.desk.usedNamedValues(channel) >= kNamedValueSlots) {
        showNotice(parent, title, qtText(extraText(frame.language(), ExtraText::AllValuesUsed)));
        return;
    }
    const QString name = askStorableName(frame, title, title + ":");
    if (name == kCancelAnswer)
        return;
    // The channel's current level is offered as the answer.
    const QString value = frame.ask(PromptType::Input, title, frame.text(Slot::DirectValueTitle) + ":",
        QString::number(program.desk.level[channel]));
    if (value == kCancelAnswer)
        return;
    switch (program.console.addNamedValue(channel, name.toStdString(), value.toStdString())) {
    case NamedValueResult::Added:
        // The questions may have run long enough for the fader to close; showLevel then skips it.
        showLevel(program, fader, channel, static_cast<int>(*parseInteger(value.toStdString())));
        break;
    case NamedValueResult::InvalidValue:
        showNotice(parent, title, frame.text(Slot::OnlyValues0To255));
        break;
    case NamedValueResult::NoFreeSlot:
        showNotice(parent, title, qtText(extraText(frame.language(), ExtraText::AllValuesUsed)));
        break;
    case NamedValueResult::InvalidName:
        showNotice(parent, title, qtText(extraText(frame.language(), ExtraText::ReservedValueName)));
        break;
    }
}

bool askChannelName(Program& program, int channel)
{
    auto& frame = *program.frame;
    // The current function name is offered for editing; a cancel leaves it as it was.
    const QString answer = askStorableName(frame, frame.text(Slot::FaderNameTitle),
        frame.text(Slot::FaderFunctionPrompt), QString::fromStdString(program.desk.functionName[channel]));
    if (answer == kCancelAnswer)
        return false;
    program.console.setFunctionName(channel, answer.toStdString());
    return true;
}

} // namespace corvela
