// A small icon button: an icon face, optionally no border and a transparent
// background, a tooltip and its own hover cursor. Clicks also report the id.
#pragma once

#include <QToolButton>

class CButtonST : public QToolButton {
    Q_OBJECT
public:
    explicit CButtonST(QWidget* parent = nullptr);
    static CButtonST* Create(const QRect& rect, int id, QWidget* parent);

    int Id() const { return m_id; }
    void SetId(int id);

    // The same icon in every state; an empty size keeps the icon's own size.
    void SetIcon(const QIcon& icon, QSize size = {});
    void SetIcon(int iconId, QSize size = {});
    // No frame at all, also under the pointer and while pressed.
    void DrawBorder(bool draw);
    // The parent's background shows around the icon.
    void DrawTransparent(bool transparent);
    // Qt has one tooltip style; the balloon request is kept for the record.
    void EnableBalloonTooltip() { m_balloon = true; }
    void SetTooltipText(const QString& text, bool activate = true);
    void ActivateTooltip(bool active);
    void SetBtnCursor(const QCursor& cursor);
    void SetBtnCursor(int cursorId);

    bool HasBorder() const { return m_border; }
    bool IsTransparent() const { return m_transparent; }
    bool IsBalloonTooltip() const { return m_balloon; }

signals:
    void idClicked(int id);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyStyle();

    int m_id = -1;
    bool m_border = true;
    bool m_transparent = false;
    bool m_balloon = false;
    QString m_tooltip;
};
