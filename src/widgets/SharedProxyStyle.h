#pragma once
// One proxy of the application's style for the whole program, for the
// controls that set it as theirs: made on a fresh instance of that style and
// owned by the application. Null when the style cannot be made again (the
// controls then keep their own).

#include <QApplication>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>

namespace widgets {

template <class Proxy>
QStyle* sharedProxyStyle() {
    static QPointer<Proxy> style;
    if (!style && qApp) {
        QStyle* base = QStyleFactory::create(QApplication::style()->name());
        if (!base) return nullptr;
        style = new Proxy(base);
        style->setParent(qApp);
    }
    return style;
}

}  // namespace widgets
