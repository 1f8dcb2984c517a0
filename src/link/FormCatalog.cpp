/*
 * Keeps one map from menu item name to window factory: registering a name again replaces its
 * factory, and looking up an unknown name yields an empty function.
 */
#include "link/FormCatalog.h"

#include <QHash>

namespace qk {

namespace {
QHash<QString, FormFactory>& catalog() {
    static QHash<QString, FormFactory> forms;
    return forms;
}
}  // namespace

void registerForm(const QString& menuItem, FormFactory factory) { catalog().insert(menuItem, std::move(factory)); }

FormFactory formFactory(const QString& menuItem) { return catalog().value(menuItem); }

QStringList registeredMenuItems() { return catalog().keys(); }

}  // namespace qk
