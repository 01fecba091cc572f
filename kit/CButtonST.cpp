#include "CButtonST.h"

#include "DialogTemplate.h"
#include "ZvHooks.h"

#include <QPainter>

CButtonST::CButtonST(QWidget* parent) : QToolButton(parent) {
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QToolButton::clicked, this, [this] { emit idClicked(m_id); });
}

CButtonST* CButtonST::Create(const QRect& rect, int id, QWidget* parent) {
    auto* button = new CButtonST(parent);
    button->SetId(id);
    button->setGeometry(rect);
    button->show();
    return button;
}

void CButtonST::SetId(int id) {
    m_id = id;
    setObjectName(ControlName(id));
}

void CButtonST::SetIcon(const QIcon& icon, QSize size) {
    setIcon(icon);
    if (!size.isValid()) {
        const QList<QSize> sizes = icon.availableSizes();
        size = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
    }
    setIconSize(size);
}

void CButtonST::SetIcon(int iconId, QSize size) {
    SetIcon(ZvIcon(iconId), size);
}

void CButtonST::DrawBorder(bool draw) {
    m_border = draw;
    ApplyStyle();
}

void CButtonST::DrawTransparent(bool transparent) {
    m_transparent = transparent;
    ApplyStyle();
}

void CButtonST::SetTooltipText(const QString& text, bool activate) {
    // An icon button says nothing itself: a screen reader reads its tooltip
    // as its name, whether or not the tooltip is active.
    if (accessibleName().isEmpty() || accessibleName() == m_tooltip) {
        setAccessibleName(text);
    }
    m_tooltip = text;
    ActivateTooltip(activate);
}

void CButtonST::ActivateTooltip(bool active) {
    setToolTip(active ? m_tooltip : QString());
}

void CButtonST::SetBtnCursor(const QCursor& cursor) {
    setCursor(cursor);
}

void CButtonST::SetBtnCursor(int cursorId) {
    setCursor(ZvCursor(cursorId));
}

void CButtonST::ApplyStyle() {
    // Drawn in paintEvent rather than by a style sheet: a sheet per button
    // costs the start-up dearly and would hide the focus frame.
    setAutoRaise(!m_border);
    setAutoFillBackground(!m_transparent);
    setAttribute(Qt::WA_NoSystemBackground, m_transparent);
    update();
}

void CButtonST::paintEvent(QPaintEvent* event) {
    if (m_border) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    if (!m_transparent) {
        p.fillRect(rect(), palette().button());
    }
    // The icon alone, nudged while pressed; no panel under the pointer.
    const QSize size = iconSize().boundedTo(this->size());
    QRect place(QPoint(0, 0), size);
    place.moveCenter(rect().center());
    if (isDown()) {
        place.translate(1, 1);
    }
    icon().paint(&p, place, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (hasFocus()) {
        // The dotted focus frame of a flat button reached with Tab.
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
