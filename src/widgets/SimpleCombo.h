#pragma once
// A list with a text field above it and its entries always shown beneath. The
// combo box is the text field and holds the entries; the list beside it shows
// them. A user's choice of an entry raises entryClicked; entries selected or
// texts set from code raise nothing. Tab goes from the text field to the list:
// a window puts what comes next after list().

#include <QComboBox>
#include <QStringList>

class QListView;

namespace widgets {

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

}  // namespace widgets
