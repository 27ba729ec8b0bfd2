#pragma once
// The LED-PAR colour desk window: one small desk per RGB fixture (channel fields, fifteen
// colour buttons, five groups) and a common fader box that mixes a free colour. The desks,
// their groups, their output and the .prl file are LedParBoard (engine/console/led_par_desk.h).

#include "console/led_par_desk.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QScrollArea>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSlider;

namespace corvela {

struct Program;
class LedParWindow;

// A square of one colour that is clicked.
class ColourSwatch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ColourSwatch(QWidget* parent);
    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_{Qt::black};
};

class LedParDeskPanel : public QGroupBox {
    Q_OBJECT
public:
    LedParDeskPanel(LedParWindow& window, int index, QWidget* canvas);

    int index() const { return index_; }
    // Shows the desk as the board holds it.
    void showDesk();
    void applyLanguage();
    ColourSwatch* colourButton(int button) const { return buttons_[static_cast<std::size_t>(button - 1)]; }
    QLineEdit* channelField(int field) const { return fields_[static_cast<std::size_t>(field)]; }
    QComboBox* channelCountList() const { return countList_; }
    QComboBox* startList() const { return startList_; }
    QCheckBox* groupBox(int group) const { return groups_[static_cast<std::size_t>(group - 1)]; }
    QLabel* colourLabel() const { return colourLabel_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseChannelCount(int entry);
    void chooseStart(int entry);
    void commitField(int field);

    LedParWindow& window_;
    int index_;
    QComboBox* countList_ = nullptr;
    QComboBox* startList_ = nullptr;
    std::array<QLabel*, kLedParFields> fieldLabels_{};
    std::array<QLineEdit*, kLedParFields> fields_{};
    std::array<ColourSwatch*, kLedParColourButtons> buttons_{};
    std::array<QCheckBox*, kLedParGroups> groups_{};
    QLabel* colourLabel_ = nullptr;
    QLabel* channelTitle_ = nullptr;
    QPoint grab_;
    bool dragging_ = false;
};

class LedParWindow : public QScrollArea {
    Q_OBJECT
public:
    explicit LedParWindow(Program& program);

    Program& program() const { return program_; }
    LedParBoard& board() { return board_; }
    QMenu* menu() const { return menu_; }
    QWidget* canvas() const { return canvas_; }
    QGroupBox* faderBox() const { return faderBox_; }
    // The common faders: red, green, blue, master, effect.
    QSlider* fader(int field) const { return faders_[static_cast<std::size_t>(field)]; }
    LedParDeskPanel* panel(int index) const { return panels_.at(static_cast<std::size_t>(index)); }

    void newDesk();
    // A desk with the fixture's channels (master 0: three channels); false when none fits.
    bool addFixtureDesk(const std::string& name, int red, int green, int blue, int master);
    void arrangeDesks();
    void saveDesks();
    void loadDesks();
    // The desks of a show in place of the present ones.
    void replaceDesks(const std::vector<LedParDesk>& desks);
    void showFaders(bool visible);

    void colourClicked(int index, int button);
    // Puts every desk's levels on the channels and refreshes the console.
    void output();
    void refusedChannel();
    void applyLanguage();
    QSize sizeHint() const override { return {840, 540}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void faderMoved();
    void setFadersQuietly(const std::array<int, kLedParFields>& values);
    void addPanel(int index);
    void fitCanvas();

    Program& program_;
    LedParBoard board_;
    QWidget* canvas_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* fadersVisible_ = nullptr;
    QAction* fadersHidden_ = nullptr;
    QGroupBox* faderBox_ = nullptr;
    std::array<QSlider*, kLedParFields> faders_{};
    std::array<QLabel*, kLedParFields> faderValues_{};
    std::vector<LedParDeskPanel*> panels_;
    bool settingFaders_ = false; // faders moved by the desk, not by the operator
};

} // namespace corvela
