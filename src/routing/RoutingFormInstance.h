#pragma once
// The twenty routing windows: one per utility bus and routing set.

#include <QString>
#include <array>

namespace qk {

enum class RoutingSet { Main, Alternate };

struct RoutingFormInstance {
    const char* form;      // window name, e.g. "Form18"
    const char* caption;   // the window's title, exactly as shown
    int bus;               // utility bus 1..10
    const char* busCode;   // "01".."0A"
    RoutingSet set;
    const char* command;   // "08" main routing, "09" alternate routing
    const char* menuItem;  // the main window's item that opens it

    QString captionText() const { return QString::fromLatin1(caption); }
    QString busCodeText() const { return QString::fromLatin1(busCode); }
    QString commandText() const { return QString::fromLatin1(command); }
    QString menuItemText() const { return QString::fromLatin1(menuItem); }
};

const std::array<RoutingFormInstance, 20>& RoutingFormInstances();
// The instance opened by `menuItem`; null when there is none.
const RoutingFormInstance* routingFormInstance(const QString& menuItem);

}  // namespace qk
