#include "widgets/MenuBarKey.h"

#include "widgets/HeldKey.h"
#include "widgets/SharedProxyStyle.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace widgets {
namespace {

// The application's style for a menu bar, but for the entry that the keyboard
// has highlighted: while the bar holds the focus (its keyboard mode) that
// entry is drawn as one whose menu is open, where the style would draw it as
// any other.
class KeyboardModeStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = element == CE_MenuBarItem ? qstyleoption_cast<const QStyleOptionMenuItem*>(option) : nullptr;
        if (item && (item->state & State_Selected) && widget && widget->hasFocus()) {
            QStyleOptionMenuItem highlighted(*item);
            highlighted.state |= State_Sunken;
            QProxyStyle::drawControl(element, &highlighted, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

}  // namespace

void addMenuBarKey(QMainWindow* window) {
    if (QStyle* style = sharedProxyStyle<KeyboardModeStyle>()) window->menuBar()->setStyle(style);
    // Held down, it toggles the mode once, as Alt does.
    heldKey::shortcut({QKeySequence(Qt::Key_F10)}, window, [window] {
        // The menu bar watches its window for Alt: the shortcut check of its
        // press, with Alt as the only modifier, then its release. A key event
        // of Alt reports Alt among its modifiers by itself: it is made with none.
        QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
    });
}

}  // namespace widgets
