/*
 * Builds the settings panel for the sACN, Art-Net and OLA outputs, loads the stored settings at
 * construction, gives them to program.network, and shows a status for each output. fields_ ties
 * each NetworkField to its widget; fieldTexts and showSettings translate between those widgets and
 * the per-field text array used by parseNetworkSettings and networkSettingsTexts. Apply parses the
 * fields, hands the result to the network, updates each status and writes the settings file.
 * Problems reported from output threads are queued to problemReported, which changes status_ and
 * recovered_; redrawStatus then shows them in the panel and in a status-bar label. Captions are
 * kept as widget/text pairs so applyLanguage can retranslate them.
 */
#include "output/network_output_window.h"

#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "console/main_console.h"
#include "app/texts.h"
#include "files/damaged_copy.h"
#include "files/text_file.h"
#include "output/network_texts.h"

#include <QCheckBox>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>

namespace corvela {

namespace {

QString objectNameOf(NetworkField field)
{
    // map::at throws std::out_of_range for any field missing from this table.
    static const std::map<NetworkField, const char*> names = {
        {NetworkField::SacnEnabled, "sacnEnabled"},
        {NetworkField::SacnUniverse, "sacnUniverse"},
        {NetworkField::SacnMulticast, "sacnMulticast"},
        {NetworkField::SacnUnicastAddress, "sacnUnicastAddress"},
        {NetworkField::SacnMulticastInterface, "sacnMulticastInterface"},
        {NetworkField::SacnPriority, "sacnPriority"},
        {NetworkField::SacnSourceName, "sacnSourceName"},
        {NetworkField::SacnCid, "sacnCid"},
        {NetworkField::ArtNetEnabled, "artNetEnabled"},
        {NetworkField::ArtNetNet, "artNetNet"},
        {NetworkField::ArtNetSubNet, "artNetSubNet"},
        {NetworkField::ArtNetUniverse, "artNetUniverse"},
        {NetworkField::ArtNetBroadcast, "artNetBroadcast"},
        {NetworkField::ArtNetAddress, "artNetAddress"},
        {NetworkField::OlaEnabled, "olaEnabled"},
        {NetworkField::OlaUniverse, "olaUniverse"},
    };
    return QString::fromLatin1(names.at(field));
}

// The protocol's enum value is its index in status_ and statusLabels_.
constexpr std::size_t slot(NetworkProtocol protocol) { return static_cast<std::size_t>(protocol); }

} // namespace

NetworkOutputWindow::NetworkOutputWindow(Program& program) : program_(program)
{
    setObjectName("NetworkOutput");
    buildControls();
    // Parented to the frame and shown as a permanent status-bar widget, so problems are visible
    // even when this window is hidden.
    notice_ = new QLabel(program_.frame);
    notice_->setObjectName("NetworkNotice");
    program_.frame->statusBar()->addPermanentWidget(notice_);
    connect(program_.frame, &MainFrame::languageChanged, this, &NetworkOutputWindow::applyLanguage);
    // The desk's output state decides whether a sending output reads as sending or frozen.
    connect(program_.mainConsole, &MainConsole::outputStateChanged, this, [this] { redrawStatus(); });
    // This also sets language_, which the settings reader below and its error texts use.
    applyLanguage(program_.frame->language());

    // Outputs report from their own threads; the window hears of it on its own.
    program_.network.setProblemListener([this](NetworkProtocol protocol, const std::string& problem) {
        // Queued, so problemReported runs in this object's thread; the problem text is copied into
        // the lambda first.
        QMetaObject::invokeMethod(
            this, [this, protocol, text = QString::fromStdString(problem)] { problemReported(protocol, text); },
            Qt::QueuedConnection);
    });

    NetworkSettings settings = defaultNetworkSettings();
    std::error_code unreadable; // a file that cannot even be looked at is reported by the reader
    // The file is read when it exists, or when existence could not be checked; a file that simply
    // is not there keeps the defaults.
    if (std::filesystem::exists(settingsFile(), unreadable) || unreadable) {
        try {
            settings = readNetworkSettings(settingsFile(), language_);
        } catch (const FileError& error) {
            // Recording the path makes applyFields keep a copy of the damaged file before its
            // first save overwrites it.
            program_.damagedStartFiles.insert(settingsFile());
            showNotice(this, qtText(networkText(language_, NetworkText::WindowTitle)),
                qtText(networkText(language_, NetworkText::NotLoaded)) + "\n" + program_.frame->describe(error));
        }
    }
    // Applied even after a failed read, in which case the defaults go to the network.
    program_.network.apply(settings);
    showSettings(settings);
    for (const auto protocol : kNetworkProtocols)
        status_[slot(protocol)].state = program_.network.running(protocol) ? State::Sending : State::Off;
    redrawStatus();
}

std::filesystem::path NetworkOutputWindow::settingsFile() const
{
    return program_.directories.program / "network.ini";
}

void NetworkOutputWindow::labelled(QWidget* control, NetworkText text)
{
    // Records which text the control shows, so applyLanguage can set it again in another language.
    texts_.emplace_back(control, text);
}

void NetworkOutputWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    // Returns the edit so callers can set extra limits on it.
    const auto addEdit = [this](QGridLayout* grid, int row, NetworkField field, NetworkText text) {
        auto* label = new QLabel(this);
        label->setObjectName(objectNameOf(field) + "Label");
        labelled(label, text);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(objectNameOf(field));
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        fields_[field] = edit;
        return edit;
    };
    const auto addSwitch = [this](QGridLayout* grid, NetworkField field) {
        auto* box = new QCheckBox(this);
        box->setObjectName(objectNameOf(field));
        labelled(box, NetworkText::Send);
        // The switch fills row 0 across both columns of its group.
        grid->addWidget(box, 0, 0, 1, 2);
        fields_[field] = box;
    };
    const auto addStatus = [this](QGridLayout* grid, int row, NetworkProtocol protocol) {
        auto* status = new QLabel(this);
        status->setObjectName(QString::fromLatin1(protocol == NetworkProtocol::Sacn ? "sacnStatus"
                : protocol == NetworkProtocol::ArtNet                               ? "artNetStatus"
                                                                                    : "olaStatus"));
        status->setWordWrap(true);
        grid->addWidget(status, row, 0, 1, 2);
        statusLabels_[slot(protocol)] = status;
    };
    // A pair of radio buttons: the field is "1" while the first one is checked.
    const auto addChoice = [this](QGridLayout* grid, int oneRow, int zeroRow, NetworkField field, NetworkText one,
                               NetworkText zero, QAbstractButton*& zeroButton) {
        // Only the first button goes into fields_; the second is handed back through zeroButton so
        // showSettings can check it directly.
        auto* yes = new QRadioButton(this);
        yes->setObjectName(objectNameOf(field));
        labelled(yes, one);
        auto* no = new QRadioButton(this);
        no->setObjectName(objectNameOf(field) + "Off");
        labelled(no, zero);
        grid->addWidget(yes, oneRow, 0, 1, 2);
        // Column 1 of the second button's row stays free, where sACN puts its unicast address.
        grid->addWidget(no, zeroRow, 0);
        fields_[field] = yes;
        zeroButton = no;
    };

    const auto addGroup = [this, layout](const char* title, const char* name) {
        auto* box = new QGroupBox(QString::fromLatin1(title), this);
        box->setObjectName(QString::fromLatin1(name));
        layout->addWidget(box);
        return new QGridLayout(box);
    };

    auto* sacn = addGroup("sACN (E1.31)", "sacnGroup");
    addSwitch(sacn, NetworkField::SacnEnabled);
    addEdit(sacn, 1, NetworkField::SacnUniverse, NetworkText::Universe);
    addChoice(sacn, 2, 3, NetworkField::SacnMulticast, NetworkText::Multicast, NetworkText::Unicast, sacnUnicast_);
    // Sits beside the Unicast button on row 3 and has no label of its own.
    auto* unicastAddress = new QLineEdit(this);
    unicastAddress->setObjectName(objectNameOf(NetworkField::SacnUnicastAddress));
    sacn->addWidget(unicastAddress, 3, 1);
    fields_[NetworkField::SacnUnicastAddress] = unicastAddress;
    addEdit(sacn, 4, NetworkField::SacnMulticastInterface, NetworkText::MulticastInterface);
    addEdit(sacn, 5, NetworkField::SacnPriority, NetworkText::Priority);
    addEdit(sacn, 6, NetworkField::SacnSourceName, NetworkText::SourceName)->setMaxLength(kSacnSourceNameMax);
    addEdit(sacn, 7, NetworkField::SacnCid, NetworkText::CidLabel)->setReadOnly(true); // made once for this desk
    addStatus(sacn, 8, NetworkProtocol::Sacn);

    auto* artNet = addGroup("Art-Net 4", "artNetGroup");
    addSwitch(artNet, NetworkField::ArtNetEnabled);
    addEdit(artNet, 1, NetworkField::ArtNetNet, NetworkText::Net);
    addEdit(artNet, 2, NetworkField::ArtNetSubNet, NetworkText::SubNet);
    addEdit(artNet, 3, NetworkField::ArtNetUniverse, NetworkText::Universe);
    // One address serves both choices: the node's, or the directed broadcast address.
    addChoice(artNet, 5, 4, NetworkField::ArtNetBroadcast, NetworkText::DirectedBroadcast, NetworkText::Unicast,
        artNetUnicast_);
    addEdit(artNet, 6, NetworkField::ArtNetAddress, NetworkText::Address);
    addStatus(artNet, 7, NetworkProtocol::ArtNet);

    auto* ola = addGroup("OLA", "olaGroup");
    addSwitch(ola, NetworkField::OlaEnabled);
    addEdit(ola, 1, NetworkField::OlaUniverse, NetworkText::Universe);
    addStatus(ola, 2, NetworkProtocol::Ola);

    auto* buttons = new QHBoxLayout;
    auto* apply = new QPushButton(this);
    apply->setObjectName("applyButton");
    apply->setDefault(true);
    labelled(apply, NetworkText::Apply);
    // As the default button, it is pressed by Enter in a field and applies the whole form.
    connect(apply, &QPushButton::clicked, this, [this] { applyFields(); });
    auto* revert = new QPushButton(this);
    revert->setObjectName("revertButton");
    labelled(revert, NetworkText::Revert);
    // Refills the fields from the network's current settings, dropping edits not yet applied.
    connect(revert, &QPushButton::clicked, this, [this] { showSettings(program_.network.settings()); });
    buttons->addStretch();
    buttons->addWidget(revert);
    buttons->addWidget(apply);
    layout->addLayout(buttons);
    layout->addStretch();
    // Letters typed here are addresses and names, not the frame's key commands; every field is
    // wide enough for a whole CID.
    const int width = fontMetrics().horizontalAdvance(QString(38, QLatin1Char('8')));
    // Runs after every edit exists, so it reaches all of them.
    for (auto* edit : findChildren<QLineEdit*>()) {
        edit->setProperty("keepsTypedKeys", true);
        edit->setMinimumWidth(width);
    }
}

void NetworkOutputWindow::applyLanguage(Language language)
{
    language_ = language;
    setWindowTitle(qtText(networkText(language, NetworkText::WindowTitle)));
    // The parent widget gets the same title.
    if (auto* child = parentWidget())
        child->setWindowTitle(windowTitle());
    for (const auto& [control, text] : texts_) {
        const QString caption = qtText(networkText(language, text));
        // Labels and buttons get their caption set; a control of any other type is left as it is.
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(caption);
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(caption);
    }
    // fields_.at throws if the field has no widget; the interface hint appears only while the edit
    // is empty.
    qobject_cast<QLineEdit*>(fields_.at(NetworkField::SacnMulticastInterface))
        ->setPlaceholderText(qtText(networkText(language, NetworkText::MulticastInterfaceHint)));
    redrawStatus();
}

NetworkFieldTexts NetworkOutputWindow::fieldTexts() const
{
    NetworkFieldTexts texts;
    for (const auto& [field, widget] : fields_) {
        QString text;
        // Line edits give their text, and buttons give "1" when checked and "0" otherwise, stored
        // at the field's enum index.
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            text = edit->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        texts[static_cast<std::size_t>(field)] = text.toStdString();
    }
    return texts;
}

void NetworkOutputWindow::showSettings(const NetworkSettings& settings)
{
    const auto texts = networkSettingsTexts(settings);
    for (const auto& [field, widget] : fields_) {
        const auto& text = texts[static_cast<std::size_t>(field)];
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setText(QString::fromStdString(text));
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setChecked(text == "1");
    }
    // These come after the loop, because the loop can only check or uncheck the first button of
    // each pair.
    sacnUnicast_->setChecked(!settings.sacn.multicast);
    artNetUnicast_->setChecked(!settings.artNet.broadcast);
}

bool NetworkOutputWindow::applyFields()
{
    const QString title = qtText(networkText(language_, NetworkText::WindowTitle));
    const auto texts = fieldTexts();
    const auto result = parseNetworkSettings(texts);
    // On a fault, the bad field gets focus, the message quotes what was typed, and the network
    // stays as it was.
    if (const auto* fault = std::get_if<NetworkSettingsFault>(&result)) {
        fields_.at(fault->field)->setFocus();
        showNotice(this, title,
            qtText(networkFaultText(language_, *fault, texts[static_cast<std::size_t>(fault->field)])) + "\n" +
                qtText(networkText(language_, NetworkText::NothingChanged)));
        return false;
    }
    const auto& settings = std::get<NetworkSettings>(result);
    const NetworkSettings before = program_.network.settings();
    program_.network.apply(settings);
    for (const auto protocol : kNetworkProtocols) {
        auto& status = status_[slot(protocol)];
        // Stopped outputs return to the default status; a running output that was off, or whose
        // settings changed, is marked sending with its problem cleared, and any other keeps its
        // current status.
        if (!program_.network.running(protocol))
            status = {};
        else if (status.state == State::Off || !sameOutputSettings(protocol, before, settings))
            status = {State::Sending, {}};
    }
    // Clears an old recovery message from the status bar.
    recovered_.reset();
    redrawStatus();
    try {
        // A file that failed to load is kept beside it before the first save replaces it.
        if (program_.damagedStartFiles.contains(settingsFile())) {
            keepDamagedCopy(settingsFile());
            program_.damagedStartFiles.erase(settingsFile());
        }
        // If writing fails, the notice says so, but the method still returns true because the
        // settings were already applied.
        writeNetworkSettings(settingsFile(), settings);
    } catch (const FileError& error) {
        showNotice(this, title, qtText(networkText(language_, NetworkText::NotSaved)) + "\n" + program_.frame->describe(error));
    }
    return true;
}

void NetworkOutputWindow::problemReported(NetworkProtocol protocol, const QString& problem)
{
    if (!program_.network.running(protocol))
        return; // a report from an output switched off meanwhile
    auto& status = status_[slot(protocol)];
    // An empty report means the output recovered: it becomes sending and is named in the status
    // bar; a non-empty one sets the problem and drops any recovery note.
    if (problem.isEmpty()) {
        status = {State::Sending, {}};
        recovered_ = protocol;
    } else {
        status = {State::Problem, problem};
        recovered_.reset();
    }
    redrawStatus();
}

void NetworkOutputWindow::redrawStatus()
{
    const auto problemText = [this](const Status& status) {
        // The raw problem string is translated through networkProblemText.
        return qtText(networkProblemText(language_, status.problem.toStdString()));
    };
    for (const auto protocol : kNetworkProtocols) {
        const auto& status = status_[slot(protocol)];
        QString text;
        switch (status.state) {
        case State::Off:
            text = qtText(networkText(language_, NetworkText::StatusOff));
            break;
        case State::Sending:
            // A frozen desk keeps its look on the network: the output repeats the last frame.
            text = qtText(networkText(language_, program_.output.running() ? NetworkText::StatusSending : NetworkText::StatusFrozen));
            break;
        case State::Problem:
            text = problemText(status);
            break;
        }
        // Each label reads the translated word for "Status", a colon, then the state text.
        statusLabels_[slot(protocol)]->setText(qtText(networkText(language_, NetworkText::Status)) + ": " + text);
    }
    // The status bar names every output that has a problem now, or the last one that got over it.
    QStringList problems;
    for (const auto protocol : kNetworkProtocols) {
        if (status_[slot(protocol)].state == State::Problem)
            problems << QString::fromUtf8(protocolName(protocol)) + ": " + problemText(status_[slot(protocol)]);
    }
    // Problems come first, joined by "  |  "; with none, the recovered output's name replaces %1
    // in the recovery text; otherwise the label is emptied.
    if (!problems.isEmpty())
        notice_->setText(problems.join(QStringLiteral("  |  ")));
    else if (recovered_)
        notice_->setText(qtText(networkText(language_, NetworkText::SendsAgain))
                             .replace("%1", QString::fromUtf8(protocolName(*recovered_))));
    else
        notice_->clear();
}

} // namespace corvela
