#pragma once
// The network output window (Options menu): switches sACN, Art-Net and OLA on and sets them up,
// shows how each output is doing and keeps the settings in network.ini in the program folder.

#include "app/language.h"
#include "output/network_outputs.h"
#include "output/network_settings.h"

#include <QWidget>

#include <array>
#include <map>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace corvela {

struct Program;
enum class NetworkText;

class NetworkOutputWindow : public QWidget {
    Q_OBJECT
public:
    // Reads network.ini and starts the outputs it switches on; a faulty file is reported by file
    // and line, left as it is, and every output stays off.
    explicit NetworkOutputWindow(Program& program);

    // The Apply button: checks every field; applies and saves when all are sound, otherwise
    // names the first faulty field and changes nothing.
    bool applyFields();
    // The Revert button: the fields show the settings in use again.
    void showSettings(const NetworkSettings& settings);
    void applyLanguage(Language language);

    QWidget* field(NetworkField field) const { return fields_.at(field); }
    QLabel* statusLabel(NetworkProtocol protocol) const { return statusLabels_[static_cast<std::size_t>(protocol)]; }
    // The status bar notice: every output's problem, or the end of the last one.
    QLabel* notice() const { return notice_; }

private:
    enum class State { Off, Sending, Problem };
    struct Status {
        State state = State::Off;
        QString problem;
    };

    void buildControls();
    void labelled(QWidget* control, NetworkText text);
    NetworkFieldTexts fieldTexts() const;
    void problemReported(NetworkProtocol protocol, const QString& problem);
    void redrawStatus();
    std::filesystem::path settingsFile() const;

    Program& program_;
    Language language_ = Language::German;
    std::map<NetworkField, QWidget*> fields_;
    std::vector<std::pair<QWidget*, NetworkText>> texts_;
    std::array<QLabel*, kNetworkProtocols.size()> statusLabels_{};
    std::array<Status, kNetworkProtocols.size()> status_{};
    QAbstractButton* sacnUnicast_ = nullptr;
    QAbstractButton* artNetUnicast_ = nullptr;
    QLabel* notice_ = nullptr;
    std::optional<NetworkProtocol> recovered_; // the output that got over its problem last
};

} // namespace corvela
