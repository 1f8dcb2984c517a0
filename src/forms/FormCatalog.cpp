/*
 * Keeps one table from a menu item's control name to its window factory and traits; registering a
 * name again replaces its entry, and an unknown name yields an empty factory and default traits.
 */
#include "forms/FormCatalog.h"

#include <QHash>

namespace qk {

namespace {
struct Entry {
    FormFactory factory;
    FormTraits traits;
};

QHash<QString, Entry>& catalog() {
    static QHash<QString, Entry> forms;
    return forms;
}
}  // namespace

void registerForm(const QString& menuItem, FormFactory factory, FormTraits traits) {
    catalog().insert(menuItem, Entry{std::move(factory), traits});
}

FormFactory formFactory(const QString& menuItem) { return catalog().value(menuItem).factory; }

FormTraits formTraits(const QString& menuItem) { return catalog().value(menuItem).traits; }

QStringList registeredMenuItems() { return catalog().keys(); }

}  // namespace qk
