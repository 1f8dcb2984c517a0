#pragma once
// The windows of the console link: their registration with the menu commands,
// and what the console selection and console ID windows share.

#include <QComboBox>
#include <QString>

class QListView;

namespace qk {

class ReplyLine;

// Registers Form1 under "mnuSelectConsole", Form9 under "mnuCngConsID",
// Form10 under "mnuserportterm", Form11 under "mnuSelComPort" and Form33 under
// "mnuAbout". Form1 is shown again as it stands and has no own item; Form11
// and Form33 have no port.
void registerLinkForms();

// The main window's title after an identify reply: the console number and the
// version characters at p+5 to p+8 of `line`. Only characters before the
// line's first carriage return are taken, and no control character.
QString ConsoleStatusCaption(int consoleId, const ReplyLine& line);

// A list with a text field above it and its entries always shown beneath. The
// combo box is the text field and holds the entries; the list beside it shows
// them. A user's choice of an entry raises entryClicked; entries selected or
// texts set from code raise nothing. Tab goes from the text field to the list:
// a window puts what comes next after list().
class SimpleCombo : public QComboBox {
    Q_OBJECT
public:
    explicit SimpleCombo(QWidget* parent);

    // Places the text field and the list in this rectangle (twips).
    void placeTwips(int left, int top, int width, int height);
    // Replaces the entries; none is selected afterwards.
    void setEntries(const QStringList& entries);
    // The position of the selected entry, -1 when none is.
    int selectedRow() const;
    QListView* list() const { return list_; }

    void showPopup() override {}

signals:
    void entryClicked(int row);

private:
    void selectRow(int row);

    QListView* list_;
    bool quiet_ = false;
};

}  // namespace qk
