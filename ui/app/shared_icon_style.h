#pragma once
// Every child window's frame asks the style for its title-bar and window-menu icons, and the
// style draws a new set each time: some 35 KB and a few decoded pictures for each of the desk's
// thirty-odd windows. This style hands out one shared set; everything else is the platform's.

#include <QApplication>
#include <QIcon>
#include <QProxyStyle>

#include <map>

namespace corvela {

class SharedIconStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
        const QWidget* widget = nullptr) const override
    {
        // Only the window frame's icons: they do not depend on the widget that asks.
        const bool frameIcon = (icon >= SP_TitleBarMenuButton && icon <= SP_TitleBarContextHelpButton) ||
            icon == SP_DockWidgetCloseButton;
        if (option || !frameIcon)
            return QProxyStyle::standardIcon(icon, option, widget);
        auto [place, made] = icons_.try_emplace(icon);
        if (made)
            place->second = QProxyStyle::standardIcon(icon, nullptr, widget);
        return place->second;
    }

protected:
    void polish(QApplication* application) override
    {
        icons_.clear(); // a new base style draws its own
        QProxyStyle::polish(application);
    }
    using QProxyStyle::polish;

private:
    mutable std::map<StandardPixmap, QIcon> icons_;
};

// Makes the application's style share the frame icons, once.
inline void shareFrameIcons()
{
    if (!dynamic_cast<SharedIconStyle*>(QApplication::style()))
        QApplication::setStyle(new SharedIconStyle);
}

} // namespace corvela
