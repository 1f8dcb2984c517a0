#pragma once
// A caption drawn turned a quarter turn to the left, read from bottom to top.

#include <QWidget>

namespace widgets {

class RotatedLabel : public QWidget {
    Q_OBJECT
public:
    explicit RotatedLabel(const QString& text = QString(), QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    void setAlignment(Qt::Alignment alignment);  // along the turned text
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    Qt::Alignment alignment_ = Qt::AlignCenter;
};

}  // namespace widgets
