/*
 * Ties the link windows to their menu commands and composes the main window's title from an
 * identify reply. Registration stores factories only, so no window is built until its factory is
 * called.
 */
#include "link/LinkForms.h"

#include "forms/FormCatalog.h"
#include "link/AboutForm.h"
#include "link/ChangeConsoleIdForm.h"
#include "link/ComPortSelectionForm.h"
#include "link/ConsoleSelectionForm.h"
#include "link/Reply.h"
#include "link/SerialPortTerminationForm.h"

namespace qk {

void registerLinkForms() {
    // "Select Console" has no own item: it is never disabled.
    FormTraits consoleSelection;
    consoleSelection.shownAgainAsItStands = true;
    consoleSelection.hasOwnMenuItem = false;
    // Without a port, a loaded window is never one whose opening failed.
    FormTraits noPort;
    noPort.shownAgainAsItStands = true;

    registerForm(QStringLiteral("mnuSelectConsole"), [] { return new ConsoleSelectionForm; }, consoleSelection);
    registerForm(QStringLiteral("mnuCngConsID"), [] { return new ChangeConsoleIdForm; });
    registerForm(QStringLiteral("mnuserportterm"), [] { return new SerialPortTerminationForm; });
    registerForm(QString::fromLatin1(kComPortMenuItem), [] { return new ComPortSelectionForm; }, noPort);
    registerForm(QString::fromLatin1(kAboutMenuItem), [] { return new AboutForm; }, noPort);
}

QString ConsoleStatusCaption(int consoleId, const ReplyLine& line) {
    const QString& text = line.text();
    const qsizetype end = text.indexOf(QLatin1Char('\r'));
    // Reads one character at p+k as text. Without a "[" in the line p is -1, so k = 5 reads index
    // 4. A place outside the text, or at or after the carriage return, gives an empty string, so a
    // short reply leaves gaps in the title.
    auto at = [&](int k) -> QString {
        const qsizetype place = qsizetype(line.p()) + k;
        if (place < 0 || place >= text.size() || (end >= 0 && place >= end)) return {};
        const QChar c = text.at(place);
        // No control character reaches the title: C0, DEL and C1 alike.
        if (c.category() == QChar::Other_Control) return {};
        return QString(c);
    };
    // With p = 0 and "1234" at places 5 to 8, the software version reads "1.23" and the bootloader
    // version "4".
    return QStringLiteral("Quorvanta-K Control Software     Console Number ") + QString::number(consoleId) +
           QStringLiteral("     Console Software Version  ") + at(5) + QLatin1Char('.') + at(6) + at(7) +
           QStringLiteral("     Bootloader Version   ") + at(8);
}

}  // namespace qk
