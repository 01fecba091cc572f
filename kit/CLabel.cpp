#include "CLabel.h"

#include <QPaintEvent>
#include <QPainter>

#include "DialogTemplate.h"
#include "ZvFonts.h"
#include "ZvHooks.h"

#include <QApplication>
#include <QMouseEvent>

CLabel::CLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

CLabel::CLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
}

CLabel* CLabel::Create(const QString& text, const QRect& rect, int id, QWidget* parent) {
    auto* label = new CLabel(text, parent);
    label->SetId(id);
    label->setGeometry(rect);
    label->show();
    return label;
}

void CLabel::SetId(int id) {
    m_id = id;
    setObjectName(ControlName(id));
}

CLabel& CLabel::SetBkColor(const QColor& colour) {
    m_bk = colour;
    ApplyColours();
    return *this;
}

CLabel& CLabel::SetTextColor(const QColor& colour) {
    m_text = colour;
    ApplyColours();
    return *this;
}

CLabel& CLabel::SetColours(const QColor& background, const QColor& text) {
    m_bk = background;
    m_text = text;
    ApplyColours();
    return *this;
}

CLabel& CLabel::SetFontBold(bool bold) {
    m_bold = bold;
    RebuildFont();
    return *this;
}

CLabel& CLabel::SetFontUnderline(bool underline) {
    m_underline = underline;
    RebuildFont();
    return *this;
}

CLabel& CLabel::SetFontSize(int pixelHeight) {
    m_pixelSize = pixelHeight;
    RebuildFont();
    return *this;
}

CLabel& CLabel::SetFontName(const QString& face) {
    m_face = face;
    RebuildFont();
    return *this;
}

CLabel& CLabel::SetLink(bool on) {
    m_link = on;
    if (on) {
        setCursor(m_linkCursor);
    } else {
        unsetCursor();
    }
    return *this;
}

CLabel& CLabel::SetLinkCursor(const QCursor& cursor) {
    m_linkCursor = cursor;
    if (m_link) {
        setCursor(cursor);
    }
    return *this;
}

CLabel& CLabel::SetOpenTextOnClick(bool on) {
    m_openText = on;
    return *this;
}

void CLabel::RebuildFont() {
    QFont f = parentWidget() ? parentWidget()->font() : QApplication::font();
    if (!m_face.isEmpty()) {
        ZvHasDialogFace(); // not before Tahoma is registered
        f.setFamily(m_face);
        f.setStyleHint(QFont::SansSerif);
    }
    if (m_pixelSize > 0) {
        f.setPixelSize(m_pixelSize);
    }
    f.setBold(m_bold);
    f.setUnderline(m_underline);
    setFont(f);
}

void CLabel::ApplyColours() {
    QPalette p = palette();
    if (m_bk.isValid()) {
        // Filled by paintEvent rather than as an auto-filled background: an
        // auto-filled child is cut out of its parent's paint region, and a
        // page of many coloured labels then paints through a clip of many
        // rectangles. The label still covers its whole rectangle.
        p.setColor(QPalette::Window, m_bk);
    }
    if (m_text.isValid()) {
        p.setColor(QPalette::WindowText, m_text);
    }
    setPalette(p);
    update();
}

void CLabel::paintEvent(QPaintEvent* event) {
    if (m_bk.isValid()) {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().brush(QPalette::Window));
    }
    QLabel::paintEvent(event);
}

void CLabel::mousePressEvent(QMouseEvent* event) {
    if (m_link && event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void CLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (m_link && m_pressed && event->button() == Qt::LeftButton) {
        m_pressed = false;
        event->accept();
        if (!rect().contains(event->position().toPoint())) {
            return;
        }
        if (m_openText) {
            const QUrl url(text().trimmed());
            if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
                ZvOpenUrl(url);
            }
        }
        emit clicked(m_id);
        return;
    }
    QLabel::mouseReleaseEvent(event);
}
