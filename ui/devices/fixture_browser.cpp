/*
 * Lets the operator find fixture definitions in a catalogue scanned from the standard and added
 * folders, look at one fixture's modes and channels, and patch copies of it onto the desk. The
 * folders are read lazily: open() or the first show calls readFolders, which builds catalogue_ and
 * reruns the current search, and the search fills FixtureListModel with indices into
 * catalogue_.entries. Moving the current row rereads that entry's file into chosen_, or keeps its
 * fault in chosenRefused_. showEntry then refills the mode box, and chooseMode lists the chosen
 * mode's channel functions. patch() plans the patch, asks about taken channels, adds libraries and
 * optional devices, then offers the 16-bit pan/tilt window and LED-PAR desks.
 */
#include "devices/fixture_browser.h"

#include "app/extra_texts.h"
#include "app/main_frame.h"
#include "app/notices.h"
#include "app/program.h"
#include "app/prompt_panel.h"
#include "app/texts.h"
#include "console/led_par_window.h"
#include "console/libraries_window.h"
#include "console/main_console.h"
#include "console/pan_tilt16_window.h"
#include "devices/device_commands.h"
#include "files/text_file.h"
#include "fixtures/fixture_texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <cmath>

namespace corvela {

namespace {

// Converts a catalogue string to a QString by way of storedFixtureName; manufacturer, model, type
// and mode names in this window all pass through it.
QString stored(const std::string& utf8)
{
    return qtText(storedFixtureName(utf8));
}

// Spin boxes and the search line keep the digits and letters typed into them.
void keepTypedKeys(QWidget* widget)
{
    // Sets the keepsTypedKeys property on the widget; for a spin box it is also set on the child
    // line edit that the typing goes into.
    widget->setProperty("keepsTypedKeys", true);
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget))
        spin->findChild<QLineEdit*>()->setProperty("keepsTypedKeys", true);
}

// Text for one coarse/fine pair of a patched fixture: "-" when the pair is absent, the coarse desk
// channel alone when fine is negative, else "coarse/fine". The pair holds positions into
// fixture.channels, which gives the desk channels; e.g. coarse 0 and fine 1 with channels {101,
// 102, ...} gives "101/102".
QString channelRange(const ChannelPair& pair, const PatchedFixture& fixture)
{
    const auto at = [&](int position) { return fixture.channels[static_cast<std::size_t>(position)]; };
    if (!pair.present())
        return QStringLiteral("-");
    if (pair.fine < 0)
        return QString::number(at(pair.coarse));
    return QStringLiteral("%1/%2").arg(at(pair.coarse)).arg(at(pair.fine));
}

} // namespace

// Swaps the catalogue pointer and the entry indices inside a model reset, so attached views drop
// their old rows and selection before reading the new ones. The pointer is kept, not copied, so
// the catalogue must outlive its use here; the browser passes its own catalogue_.
void FixtureListModel::show(const FixtureCatalogue* catalogue, std::vector<int> rows)
{
    beginResetModel();
    catalogue_ = catalogue;
    rows_ = std::move(rows);
    endResetModel();
}

int FixtureListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: the invisible root has all the rows and no row has children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int FixtureListModel::columnCount(const QModelIndex& parent) const
{
    // Manufacturer, model and type, in the order data() serves them.
    return parent.isValid() ? 0 : 3;
}

QVariant FixtureListModel::data(const QModelIndex& index, int role) const
{
    // Empty for roles other than display and before show() has set a catalogue; a view row is
    // mapped through entryAt to its index in catalogue_->entries.
    if (role != Qt::DisplayRole || !catalogue_ || !index.isValid())
        return {};
    const FixtureEntry& entry = catalogue_->entries[static_cast<std::size_t>(entryAt(index.row()))];
    switch (index.column()) {
    case 0:
        return stored(entry.manufacturer);
    case 1:
        return stored(entry.model);
    default:
        return stored(entry.type);
    }
}

QVariant FixtureListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Horizontal display headers come from headers_; sections past its end, vertical headers and
    // other roles fall back to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= headers_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return headers_[section];
}

void FixtureListModel::setHeaders(QStringList headers)
{
    headers_ = std::move(headers);
    // Tells views that all three column headers changed, so they repaint with the new captions.
    emit headerDataChanged(Qt::Horizontal, 0, 2);
}

// Lays out search, result table and count in column 0, details and patch controls in column 1, and
// the folder and refused lists in rows 8 and 9. No folders are read here; that waits for open() or
// the first show.
FixtureBrowser::FixtureBrowser(Program& program)
    : program_(program)
{
    setObjectName(kObjectName);
    auto* layout = new QGridLayout(this);

    searchLabel_ = new QLabel(this);
    search_ = new QLineEdit(this);
    search_->setObjectName("fixtureSearch");
    search_->setClearButtonEnabled(true);
    keepTypedKeys(search_);
    // Each change of the text reruns the search over the whole catalogue.
    connect(search_, &QLineEdit::textChanged, this, &FixtureBrowser::search);
    list_ = new QTableView(this);
    list_->setObjectName("fixtureList");
    list_->setModel(&model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setDefaultSectionSize(20);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setColumnWidth(0, 150);
    list_->setColumnWidth(1, 220);
    // Moving the current row, by the operator or by search() selecting row 0, rereads that row's
    // fixture file; an invalid index clears the choice.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) { chooseEntry(current.isValid() ? current.row() : -1); });
    found_ = new QLabel(this);
    found_->setObjectName("fixtureFound");

    title_ = new QLabel(this);
    title_->setObjectName("fixtureTitle");
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    stored_ = new QLabel(this);
    stored_->setObjectName("fixtureStoredAs");
    physical_ = new QLabel(this);
    physical_->setObjectName("fixturePhysical");
    modeLabel_ = new QLabel(this);
    modes_ = new QComboBox(this);
    modes_->setObjectName("fixtureMode");
    // Changing the mode relists its channels; showEntry blocks this signal while it refills the
    // box and calls chooseMode itself.
    connect(modes_, &QComboBox::currentIndexChanged, this, &FixtureBrowser::chooseMode);
    channelsLabel_ = new QLabel(this);
    channels_ = new QListWidget(this);
    channels_->setObjectName("fixtureChannels");

    startLabel_ = new QLabel(this);
    start_ = new QSpinBox(this);
    start_->setObjectName("patchStart");
    // Start and count span the desk's channels; step alone may be 0.
    start_->setRange(1, kChannelCount);
    countLabel_ = new QLabel(this);
    count_ = new QSpinBox(this);
    count_->setObjectName("patchCount");
    count_->setRange(1, kChannelCount);
    stepLabel_ = new QLabel(this);
    step_ = new QSpinBox(this);
    step_->setObjectName("patchStep");
    step_->setRange(0, kChannelCount);
    for (QWidget* typed : {static_cast<QWidget*>(start_), static_cast<QWidget*>(count_), static_cast<QWidget*>(step_)})
        keepTypedKeys(typed);
    devices_ = new QCheckBox(this);
    devices_->setObjectName("patchDevices");
    // Checked, the patch creates one device per patched fixture.
    devices_->setChecked(true);
    patch_ = new QPushButton(this);
    patch_->setObjectName("patchButton");
    // Enabled by showEntry once a fixture file has been read.
    patch_->setEnabled(false);
    connect(patch_, &QPushButton::clicked, this, &FixtureBrowser::patch);

    foldersLabel_ = new QLabel(this);
    folderList_ = new QListWidget(this);
    folderList_->setObjectName("fixtureFolders");
    addFolder_ = new QPushButton(this);
    addFolder_->setObjectName("addFolderButton");
    connect(addFolder_, &QPushButton::clicked, this, &FixtureBrowser::addFolder);
    refusedLabel_ = new QLabel(this);
    refused_ = new QListWidget(this);
    refused_->setObjectName("refusedList");

    auto* patchRow = new QHBoxLayout;
    patchRow->addWidget(startLabel_);
    patchRow->addWidget(start_);
    patchRow->addWidget(countLabel_);
    patchRow->addWidget(count_);
    patchRow->addWidget(stepLabel_);
    patchRow->addWidget(step_);
    auto* patchRow2 = new QHBoxLayout;
    patchRow2->addWidget(devices_);
    patchRow2->addStretch();
    patchRow2->addWidget(patch_);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel_);
    searchRow->addWidget(search_);
    layout->addLayout(searchRow, 0, 0);
    layout->addWidget(list_, 1, 0, 6, 1);
    layout->addWidget(found_, 7, 0);
    layout->addWidget(title_, 0, 1);
    layout->addWidget(stored_, 1, 1);
    layout->addWidget(physical_, 2, 1);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(modeLabel_);
    modeRow->addWidget(modes_, 1);
    layout->addLayout(modeRow, 3, 1);
    layout->addWidget(channelsLabel_, 4, 1);
    layout->addWidget(channels_, 5, 1);
    layout->addLayout(patchRow, 6, 1);
    layout->addLayout(patchRow2, 7, 1);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(foldersLabel_);
    folderRow->addStretch();
    folderRow->addWidget(addFolder_);
    layout->addLayout(folderRow, 8, 0);
    layout->addWidget(refusedLabel_, 8, 1);
    layout->addWidget(folderList_, 9, 0);
    layout->addWidget(refused_, 9, 1);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    layout->setRowStretch(5, 1);

    // The folders the operator added are kept in the program folder; a damaged list is told
    // when the browser opens and leaves the standard folders.
    connect(program_.frame, &MainFrame::languageChanged, this, &FixtureBrowser::applyLanguage);
    // Sets every caption now, and again each time the frame's language changes.
    applyLanguage();
    resize(sizeHint());
}

QString FixtureBrowser::text(int which) const
{
    // Looks up one window text in the frame's current language; callers pass a FixtureText cast to
    // int.
    return qtText(fixtureText(program_.frame->language(), static_cast<FixtureText>(which)));
}

void FixtureBrowser::applyLanguage()
{
    const Language language = program_.frame->language();
    const auto t = [language](FixtureText which) { return qtText(fixtureText(language, which)); };
    setWindowTitle(t(FixtureText::WindowTitle));
    // When the browser sits in a subwindow, that window's title follows too.
    if (parentWidget())
        parentWidget()->setWindowTitle(windowTitle());
    searchLabel_->setText(t(FixtureText::Search));
    modeLabel_->setText(t(FixtureText::Modes));
    channelsLabel_->setText(t(FixtureText::ChannelList));
    startLabel_->setText(t(FixtureText::StartChannel));
    countLabel_->setText(t(FixtureText::Count));
    stepLabel_->setText(t(FixtureText::Step));
    devices_->setText(t(FixtureText::MakeDevices));
    patch_->setText(t(FixtureText::Patch));
    foldersLabel_->setText(t(FixtureText::Folders));
    addFolder_->setText(t(FixtureText::AddFolder));
    model_.setHeaders({t(FixtureText::Manufacturer), t(FixtureText::Model), t(FixtureText::Type)});
    // The refused caption and list are rebuilt from catalogue_.refused; readFolders calls this
    // method, so they follow each scan.
    refusedLabel_->setText(t(FixtureText::Refused).arg(catalogue_.refused.size()));
    refused_->clear();
    for (const FixtureFault& fault : catalogue_.refused) {
        auto* item = new QListWidgetItem(qtText(fixtureFaultText(language, fault)), refused_);
        item->setToolTip(item->text()); // a long path hides the reason at the line's end
    }
    found_->setText(t(FixtureText::Found).arg(model_.rowCount()).arg(catalogue_.entries.size()));
    // showEntry rebuilds the mode box and selects mode 0, so the operator's mode is kept here and
    // put back when the new box still has that index; setting it fires chooseMode, which relists
    // that mode's channels.
    const int mode = modes_->currentIndex();
    showEntry();
    if (mode >= 0 && mode < modes_->count())
        modes_->setCurrentIndex(mode);
}

std::vector<std::filesystem::path> FixtureBrowser::folders() const
{
    // Standard folders under the home directory first, then the added ones in their stored order.
    auto all = standardFixtureFolders(QDir::homePath().toStdString());
    all.insert(all.end(), addedFolders_.begin(), addedFolders_.end());
    return all;
}

void FixtureBrowser::readFolders()
{
    // The list file is read whenever it is not missing; a read failure shows a notice and leaves
    // addedFolders_ as it was, so the scan goes on with the standard folders plus any earlier
    // list.
    const auto file = program_.directories.program / kFixtureFoldersFile;
    if (checkFile(file).state != FileState::Missing) {
        try {
            addedFolders_ = readFixtureFolders(file);
        } catch (const FileError& error) {
            showNotice(this, windowTitle(), program_.frame->describe(error));
        }
    }
    // read_ keeps open() and showEvent() from reading again; addFolder calls readFolders directly
    // for a rescan.
    catalogue_ = scanFixtureFolders(folders());
    read_ = true;
    folderList_->clear();
    for (const auto& folder : folders())
        folderList_->addItem(QString::fromStdString(folder.string()));
    // The previous Fixture is dropped before the search, which then selects row 0 or clears the
    // details.
    chosen_.reset();
    applyLanguage();
    search(search_->text());
}

void FixtureBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // After the showing, so that a notice of a damaged folder list stands over the window.
    if (!read_)
        QMetaObject::invokeMethod(this, [this] {
            // Checked again inside the queued call, since open() or an earlier queued call may
            // have read the folders before this one runs.
            if (!read_)
                readFolders();
        }, Qt::QueuedConnection);
}

void FixtureBrowser::open()
{
    // Reading before the window is shown puts any notice first; the show then finds read_ set and
    // queues nothing.
    if (!read_)
        readFolders();
    program_.frame->showChildWindow(this);
    search_->setFocus();
}

void FixtureBrowser::search(const QString& typed)
{
    // searchFixtures gives the matching entry indices; the found caption takes the match count and
    // the catalogue total, e.g. 12 and 340.
    model_.show(&catalogue_, searchFixtures(catalogue_, typed.toStdString()));
    found_->setText(text(static_cast<int>(FixtureText::Found)).arg(model_.rowCount()).arg(catalogue_.entries.size()));
    if (model_.rowCount() > 0)
        list_->selectRow(0);
    else
        chooseEntry(-1);
}

void FixtureBrowser::addFolder()
{
    MainFrame& frame = *program_.frame;
    // The QPointer reads null if the browser is deleted while the prompt waits, and the method
    // then stops.
    const QPointer<FixtureBrowser> alive(this);
    // The Add Folder caption loses its '&' shortcut marker for the prompt title; the home
    // directory is the offered answer.
    const QString answer = frame.ask(PromptType::Input, text(static_cast<int>(FixtureText::AddFolder)).remove('&'),
        text(static_cast<int>(FixtureText::Folders)) + ":", QDir::homePath());
    // Cancel, or an empty or blank answer, changes nothing.
    if (!alive || answer == kCancelAnswer || answer.trimmed().isEmpty())
        return;
    // Normalised without touching the disk, so "/data/./fixtures" becomes "/data/fixtures" before
    // the duplicate check.
    const std::filesystem::path folder = std::filesystem::path(answer.trimmed().toStdString()).lexically_normal();
    std::error_code error;
    // The error_code form keeps is_directory from throwing; a missing or unreadable path counts as
    // no folder.
    if (!std::filesystem::is_directory(folder, error)) {
        showNotice(this, windowTitle(), qtText(extraText(frame.language(), ExtraText::FolderMissing)));
        return;
    }
    if (!isStorableFolder(folder)) {
        showNotice(this, windowTitle(), text(static_cast<int>(FixtureText::FolderNotStorable)));
        return;
    }
    // Works on a copy: addedFolders_ changes only when readFolders rereads the file, so a failed
    // write leaves the browser as it was. A folder already listed is not added twice, but the file
    // is still rewritten and rescanned.
    auto kept = addedFolders_;
    if (std::find(kept.begin(), kept.end(), folder) == kept.end())
        kept.push_back(folder);
    try {
        writeFixtureFolders(program_.directories.program / kFixtureFoldersFile, kept);
    } catch (const FileError& failure) {
        showNotice(this, windowTitle(), frame.describe(failure));
        return;
    }
    readFolders();
}

void FixtureBrowser::chooseEntry(int row)
{
    // Both are cleared first, so an out-of-range row or a refused file leaves no old details.
    chosen_.reset();
    chosenRefused_.reset();
    if (row >= 0 && row < model_.rowCount()) {
        const FixtureEntry& entry = catalogue_.entries[static_cast<std::size_t>(model_.entryAt(row))];
        // The modes are read now: the file may have changed since the list was made.
        try {
            // Only FixtureRefused is caught; its fault then stands in the title.
            chosen_ = readFixtureFile(entry.file);
        } catch (const FixtureRefused& refused) {
            chosenRefused_ = refused.fault();
        }
    }
    showEntry();
}

void FixtureBrowser::showEntry()
{
    const Language language = program_.frame->language();
    // While the box is cleared and refilled no chooseMode runs for the passing indices;
    // chooseMode(0) is called directly at the end, and with no modes it returns at once.
    const QSignalBlocker quiet(modes_);
    modes_->clear();
    channels_->clear();
    patch_->setEnabled(chosen_.has_value());
    if (!chosen_) {
        title_->setText(chosenRefused_ ? qtText(fixtureFaultText(language, *chosenRefused_)) : QString());
        stored_->clear();
        physical_->clear();
        return;
    }
    title_->setText(QString::fromStdString(chosen_->manufacturer + " " + chosen_->model));
    stored_->setText(text(static_cast<int>(FixtureText::StoredAs)).arg(qtText(fixtureTitle(*chosen_))));
    const FixturePhysical& physical = chosen_->physical;
    // fillIn puts weight, power, pan and tilt degrees into the Physical text in that order; weight
    // goes through QString::number, so 12.5 prints as "12.5" and not as to_string's "12.500000".
    physical_->setText(qtText(fillIn(fixtureText(language, FixtureText::Physical),
        {QString::number(physical.weightKg).toStdString(), std::to_string(physical.powerW),
            std::to_string(physical.panDegrees), std::to_string(physical.tiltDegrees)})));
    // Each mode shows its name and, in parentheses, the Channels text filled with its channel
    // count, e.g. 8.
    for (const FixtureMode& mode : chosen_->modes) {
        modes_->addItem(stored(mode.name) + " (" +
            qtText(fillIn(fixtureText(language, FixtureText::Channels), {std::to_string(mode.channels.size())})) + ")");
    }
    modes_->setCurrentIndex(0);
    chooseMode(0);
}

void FixtureBrowser::chooseMode(int mode)
{
    channels_->clear();
    // Cleared first, so no fixture or an index out of range, such as -1 from an emptied box,
    // leaves the list empty.
    if (!chosen_ || mode < 0 || mode >= static_cast<int>(chosen_->modes.size()))
        return;
    // Rows are numbered from 1 in mode order; a function with named values gets them appended,
    // e.g. "3  Shutter   [Open=255, Closed=0]".
    const auto functions = modeFunctions(*chosen_, chosen_->modes[static_cast<std::size_t>(mode)]);
    int number = 1;
    for (const ChannelFunction& function : functions) {
        QString row = QStringLiteral("%1  %2").arg(number++).arg(QString::fromStdString(function.name));
        if (!function.values.empty()) {
            QStringList values;
            for (const NamedValue& value : function.values)
                values << QStringLiteral("%1=%2").arg(QString::fromStdString(value.name)).arg(value.value);
            row += "   [" + values.join(", ") + "]";
        }
        channels_->addItem(row);
    }
}

void FixtureBrowser::patch()
{
    if (!chosen_)
        return;
    MainFrame& frame = *program_.frame;
    const Fixture fixture = *chosen_; // the window may change its choice while a question waits
    // The mode index and the three spin boxes form the request; planPatch checks it against the
    // desk and existing devices and gives a problem or the fixtures, their desk channels,
    // functions, roles and any channels already taken.
    const PatchRequest request{modes_->currentIndex(), start_->value(), count_->value(), step_->value()};
    PatchPlan plan = planPatch(fixture, request, program_.desk, program_.devices);
    // A planning problem ends the patch with a notice before anything changes.
    if (plan.problem != PatchProblem::None) {
        showNotice(this, windowTitle(), qtText(patchProblemText(frame.language(), plan.problem)));
        return;
    }
    const QPointer<FixtureBrowser> alive(this);
    // Channels already in use are listed in a yes/no prompt; any answer but "1", or a deleted
    // browser, ends the patch with nothing changed.
    if (!plan.taken.empty()) {
        QStringList taken;
        for (int channel : plan.taken)
            taken << QString::number(channel);
        const QString answer = frame.ask(PromptType::YesNoTitled, text(static_cast<int>(FixtureText::TakenTitle)),
            text(static_cast<int>(FixtureText::TakenQuestion)).arg(taken.join(", ")));
        if (!alive || answer != "1")
            return;
        // Found again: channels and devices may have changed while the question waited.
        plan = planPatch(fixture, request, program_.desk, program_.devices);
        // A problem in the second plan ends the patch without a notice.
        if (plan.problem != PatchProblem::None)
            return;
    }
    // Each patched fixture becomes a loaded library under its name, with the plan's functions,
    // starting at its first desk channel.
    for (const PatchedFixture& patched : plan.fixtures)
        program_.libraries->addLoadedLibrary(QString::fromStdString(patched.name), plan.functions, patched.channels.front());
    if (devices_->isChecked()) {
        for (const PatchedFixture& patched : plan.fixtures) {
            DeviceFileContent content;
            content.device = fixtureDevice(patched, plan.roles);
            // Device creation stops at the first failure or once the browser is gone; libraries
            // already added stay.
            if (!program_.deviceCommands->createDevice(content) || !alive)
                break;
        }
    }
    program_.mainConsole->redraw();
    if (!alive)
        return;

    const FixtureRoles& roles = plan.roles;
    // The 16-bit offer uses the first patched fixture's channels; e.g. pan at positions 0/1 on
    // channels 101,102 shows "101/102", and a tilt without a pair shows "-".
    const PatchedFixture first = plan.fixtures.front();
    if (roles.pan.fine >= 0 || roles.tilt.fine >= 0) {
        const QString question = text(static_cast<int>(FixtureText::Offer16Bit))
                                     .arg(channelRange(roles.pan, first), channelRange(roles.tilt, first));
        if (frame.ask(PromptType::YesNoTitled, text(static_cast<int>(FixtureText::WindowTitle)), question) == "1") {
            const auto pair = [&](const ChannelPair& channels) {
                if (channels.fine < 0)
                    return SixteenBitAxis{};
                return SixteenBitAxis{first.channels[static_cast<std::size_t>(channels.coarse)],
                    first.channels[static_cast<std::size_t>(channels.fine)]};
            };
            // An axis without a fine channel keeps what the window had.
            if (roles.pan.fine >= 0)
                program_.panTilt16->takeChannels(PanTilt16Window::Pan, pair(roles.pan));
            if (roles.tilt.fine >= 0)
                program_.panTilt16->takeChannels(PanTilt16Window::Tilt, pair(roles.tilt));
            frame.showChildWindow(program_.panTilt16);
        }
    }
    // The LED-PAR offer needs red, green and blue roles by roles.rgb() and a live browser; its
    // question carries the number of patched fixtures.
    if (roles.rgb() && alive) {
        const QString question = text(static_cast<int>(FixtureText::OfferLedPar)).arg(plan.fixtures.size());
        if (frame.ask(PromptType::YesNoTitled, text(static_cast<int>(FixtureText::WindowTitle)), question) == "1") {
            for (const PatchedFixture& patched : plan.fixtures) {
                const auto at = [&](const ChannelPair& channels) {
                    // A present role gives its coarse desk channel, an absent one 0.
                    return channels.present() ? patched.channels[static_cast<std::size_t>(channels.coarse)] : 0;
                };
                // A refused desk shows a notice and stops adding; the window still opens with the
                // desks already added.
                if (!program_.ledPar->addFixtureDesk(patched.name, at(roles.red), at(roles.green), at(roles.blue),
                        at(roles.dimmer))) {
                    showNotice(this, "Corvela", qtText(extraText(frame.language(), ExtraText::TooManyLedParDesks)));
                    break;
                }
            }
            frame.showChildWindow(program_.ledPar);
        }
    }
}

} // namespace corvela
