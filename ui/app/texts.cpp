/*
 * Walks a window's text assignments and writes each text into the place its target names: the
 * window caption, a control's text or tooltip, a numbered status panel, or a table header cell.
 * findControl looks a control up by name below the given roots, and setControlText picks the
 * setter that fits the control's class. Slot targets are skipped here. A target whose control is
 * not found, or is of another class, is passed by without notice.
 */
#include "app/texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableWidget>

namespace corvela {

namespace {

// Each root is checked before its descendants, and the roots are checked in list order. The first
// match wins, so a key used twice resolves to the control under the earliest root. findChildren
// searches at any depth below a root.
QObject* findControl(const QList<QObject*>& roots, const QString& key)
{
    for (QObject* root : roots) {
        if (root->objectName() == key || root->property("textKey").toString() == key)
            return root;
        const auto children = root->findChildren<QObject*>();
        for (QObject* child : children) {
            if (child->objectName() == key || child->property("textKey").toString() == key)
                return child;
        }
    }
    return nullptr;
}

// Picks the setter by class: actions and buttons get their text, menus and group boxes their
// title. A control of any other class keeps its text.
void setControlText(QObject* control, const QString& text)
{
    if (auto* action = qobject_cast<QAction*>(control))
        action->setText(text);
    else if (auto* menu = qobject_cast<QMenu*>(control))
        menu->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(control))
        box->setTitle(text);
}

} // namespace

void applyTexts(QWidget* window, const QList<QObject*>& roots, const std::vector<TextAssignment>& assignments)
{
    for (const auto& assignment : assignments) {
        const auto& target = assignment.target;
        const QString text = qtText(assignment.text);
        switch (target.kind) {
        case TargetKind::Slot:
            break;
        case TargetKind::WindowCaption:
            window->setWindowTitle(text);
            // When the window sits in an MDI child window, that frame shows the caption too, so
            // both get the text.
            if (auto* child = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
                child->setWindowTitle(text);
            break;
        case TargetKind::ControlText:
            if (QObject* control = findControl(roots, qtText(target.control)))
                setControlText(control, text);
            break;
        case TargetKind::Hint:
            if (QObject* control = findControl(roots, qtText(target.control))) {
                if (auto* widget = qobject_cast<QWidget*>(control))
                    widget->setToolTip(text);
                else if (auto* action = qobject_cast<QAction*>(control))
                    action->setToolTip(text);
            }
            break;
        case TargetKind::StatusPanel:
            // Status panels are found only by name, built from the index: index 3 looks for
            // StatusPanel3.
            if (auto* panel = qobject_cast<QLabel*>(findControl(roots, QStringLiteral("StatusPanel%1").arg(target.index))))
                panel->setText(text);
            break;
        case TargetKind::HeaderCell:
            if (auto* table = qobject_cast<QTableWidget*>(findControl(roots, qtText(target.control)))) {
                // An index past the last column is ignored rather than growing the table. The
                // table takes ownership of the new header item.
                if (target.index < table->columnCount())
                    table->setHorizontalHeaderItem(target.index, new QTableWidgetItem(text));
            }
            break;
        }
    }
}

} // namespace corvela
