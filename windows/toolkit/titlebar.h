#pragma once

#include <QWidget>

namespace mq {

// The title bar a window draws itself where the compositor draws none and Qt's own would
// offer minimise and maximise: the caption and a close box, nothing else. Dragging it
// moves the window through the compositor.
class TitleBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Height = 24; // logical pixels

    explicit TitleBar(QWidget *window);

    QRect closeBox() const;
    // The caption's font: the window font, made smaller as far as it stays readable
    // when the caption would not fit.
    QFont captionFont() const;
    // The caption as drawn: whole where it fits at the smallest readable size, its start
    // and an ellipsis where it does not.
    QString shownCaption() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect captionArea() const;

    bool m_closePressed = false;
    bool m_closeHovered = false;
};

} // namespace mq
