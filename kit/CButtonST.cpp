#include "CButtonST.h"

#include "DialogTemplate.h"
#include "ZvHooks.h"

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
    setAutoRaise(!m_border);
    QString sheet;
    if (!m_border) {
        sheet += QStringLiteral("border: none; padding: 0px;");
    }
    if (m_transparent) {
        sheet += QStringLiteral("background: transparent;");
    }
    setAutoFillBackground(!m_transparent);
    setStyleSheet(sheet.isEmpty() ? QString() : QStringLiteral("QToolButton { %1 }").arg(sheet));
    update();
}
