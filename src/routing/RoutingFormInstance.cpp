/*
 * Keeps the fixed table that ties a menu item to the caption, bus code and command its routing
 * window works with. The rows have static storage, so the references and pointers handed out stay
 * valid for the whole run; the windows depend on this, as they keep a reference to their row and
 * not a copy. Lookup goes by menu item and gives a row of this same table.
 */
#include "routing/RoutingFormInstance.h"

namespace qk {

namespace {
// A row's set and its command must agree, M with "08" and A with "09": the frames are built from
// the command text, so the set alone does not change what is sent.
constexpr RoutingSet M = RoutingSet::Main;
constexpr RoutingSet A = RoutingSet::Alternate;

// Captions are kept whole: some have two blanks before "Routing".
const std::array<RoutingFormInstance, 20> kInstances = {{
    {"Form3", "Utility Bus 1 Main Routing", 1, "01", M, "08", "mnuUtil1Main"},
    {"Form13", "Utility Bus 1 Alt Routing", 1, "01", A, "09", "mnuUtil1Alt"},
    {"Form15", "Utility Bus 2 Main Routing", 2, "02", M, "08", "mnuUtil2Main"},
    {"Form16", "Utility Bus 2 Alt Routing", 2, "02", A, "09", "mnuUtil2Alt"},
    {"Form17", "Utility Bus 3 Main Routing", 3, "03", M, "08", "mnuUtil3Main"},
    {"Form18", "Utility Bus 3 Alt Routing", 3, "03", A, "09", "mnuUtil3Alt"},
    {"Form19", "Utility Bus 4 Main Routing", 4, "04", M, "08", "mnuUtil4Main"},
    {"Form20", "Utility Bus 4 Alt Routing", 4, "04", A, "09", "mnuUtil4Alt"},
    {"Form21", "Utility Bus 5 Main Routing", 5, "05", M, "08", "mnuUtil5Main"},
    {"Form22", "Utility Bus 5 Alt Routing", 5, "05", A, "09", "mnuUtil5Alt"},
    {"Form23", "Utility Bus 6 Main Routing", 6, "06", M, "08", "mnuUtil6Main"},
    {"Form24", "Utility Bus 6 Alt  Routing", 6, "06", A, "09", "mnuUtil6Alt"},
    {"Form25", "Utility Bus 7 Main  Routing", 7, "07", M, "08", "mnuUtil7Main"},
    {"Form26", "Utility Bus 7 Alt  Routing", 7, "07", A, "09", "mnuUtil7Alt"},
    {"Form27", "Utility Bus 8 Main Routing", 8, "08", M, "08", "mnuUtil8Main"},
    {"Form28", "Utility Bus 8 Alt Routing", 8, "08", A, "09", "mnuUtil8Alt"},
    {"Form29", "Utility Bus 9 Main  Routing", 9, "09", M, "08", "mnuUtil9Main"},
    {"Form30", "Utility Bus 9 Alt Routing", 9, "09", A, "09", "mnuUtil9Alt"},
    {"Form31", "Utility Bus 10 Main Routing", 10, "0A", M, "08", "mnuUtil10Main"},
    {"Form32", "Utility Bus 10 Alt Routing", 10, "0A", A, "09", "mnuUtil10Alt"},
}};
}  // namespace

const std::array<RoutingFormInstance, 20>& RoutingFormInstances() { return kInstances; }

// The match is exact, including case. The result points into the table, so the caller must not
// delete it.
const RoutingFormInstance* routingFormInstance(const QString& menuItem) {
    for (const RoutingFormInstance& instance : kInstances)
        if (menuItem == QLatin1String(instance.menuItem)) return &instance;
    return nullptr;
}

}  // namespace qk
