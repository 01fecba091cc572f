#include "CLabel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include "DialogTemplate.h"
#include "ZvFonts.h"
#include "ZvHooks.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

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

bool CLabel::PrepareShapedText() {
    // What QLabel draws for a one-line plain text at its top left that fits,
    // with the text shaped once rather than on every paint (a calendar month
    // is some forty such labels).
    const QFont f = font();
    const int dpi = logicalDpiY();
    const bool lined = f.underline() || f.strikeOut() || f.overline();
    if (lined && !m_linedFor.Matches(text(), f, dpi)) {
        m_linedFor = {text(), f, dpi};
        // Laid out as QPainter lays out a one-line text in a rectangle: left
        // to right, its leading above the line.
        m_lined = std::make_unique<QTextLayout>(text(), QFont(f, this));
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        m_lined->setTextOption(option);
        m_lined->setCacheEnabled(true);
        m_lined->beginLayout();
        QTextLine line = m_lined->createLine();
        line.setLineWidth(0x01000000);
        line.setLeadingIncluded(true);
        line.setPosition(QPointF(0, 0));
        m_lined->endLayout();
        m_linedSize = QSizeF(line.naturalTextWidth(), line.height());
    } else if (!lined && !m_shapedFor.Matches(text(), f, dpi)) {
        m_shapedFor = {text(), f, dpi};
        m_shaped = QStaticText(text());
        m_shaped.setTextFormat(Qt::PlainText);
        m_shaped.setPerformanceHint(QStaticText::AggressiveCaching);
        m_shaped.prepare(QTransform(), f);
    }
    const QSizeF size = lined ? m_linedSize : m_shaped.size();
    return size.width() <= width() && size.height() <= height();
}

void CLabel::DrawShapedText(QPainter& painter, const QPoint& origin) {
    const QFont f = font();
    painter.setFont(f);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    if (f.underline() || f.strikeOut() || f.overline()) {
        m_lined->draw(&painter, origin);
    } else {
        painter.drawStaticText(origin, m_shaped);
    }
}

const CLabel::LaidText& CLabel::LaidOutText() {
    const QFont f = font();
    const int dpi = logicalDpiY();
    const Qt::Alignment align = alignment();
    const QSize room = size();
    for (size_t i = 0; i < m_laid.size(); ++i) {
        const LaidText& laid = m_laid[i];
        if (laid.room == room && laid.align == align && laid.key.Matches(text(), f, dpi)) {
            if (i != 0) {
                std::rotate(m_laid.begin(), m_laid.begin() + qsizetype(i), m_laid.begin() + qsizetype(i) + 1);
            }
            return m_laid.front();
        }
    }
    // Kept for the last few texts: the calendar's caption comes back to the
    // months it showed before.
    if (m_laid.size() >= 16) {
        m_laid.pop_back();
    }
    LaidText laid;
    laid.key = {text(), f, dpi};
    laid.align = align;
    laid.room = room;
    // Laid out as QPainter lays out a plain text in a rectangle without
    // wrapping: a line for each line break, lines on whole pixels with the
    // font's leading between them, each placed by the alignment.
    QString lines = text();
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFont device(f, this);
    laid.layout = std::make_unique<QTextLayout>(lines, device);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    laid.layout->setTextOption(option);
    laid.layout->setCacheEnabled(true);
    const qreal leading = QFontMetricsF(device).leading();
    qreal height = -leading;
    qreal widest = 0;
    laid.layout->beginLayout();
    for (QTextLine line = laid.layout->createLine(); line.isValid(); line = laid.layout->createLine()) {
        line.setLineWidth(0x01000000);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        widest = qMax(widest, line.naturalTextWidth());
    }
    laid.layout->endLayout();
    const QRectF box(QPointF(0, 0), QSizeF(room));
    qreal yoff = 0;
    if (align & Qt::AlignBottom) {
        yoff = box.height() - height;
    } else if (align & Qt::AlignVCenter) {
        yoff = (box.height() - height) / 2;
    }
    qreal xoff = 0;
    if (align & Qt::AlignRight) {
        xoff = box.width() - widest;
    } else if (align & Qt::AlignHCenter) {
        xoff = (box.width() - widest) / 2;
    }
    laid.clip = !box.contains(QRectF(xoff, yoff, widest, height));
    for (int i = 0; i < laid.layout->lineCount(); ++i) {
        const qreal advance = laid.layout->lineAt(i).horizontalAdvance();
        qreal x = 0;
        if (align & Qt::AlignRight) {
            x = box.width() - advance;
        } else if (align & Qt::AlignHCenter) {
            x = (box.width() - advance) / 2;
        }
        laid.origins.push_back(QPointF(x, yoff));
    }
    m_laid.insert(m_laid.begin(), std::move(laid));
    return m_laid.front();
}

void CLabel::DrawLaidOutText(QPainter& painter, const QPoint& origin) {
    const LaidText& laid = LaidOutText();
    painter.setFont(laid.key.font);
    painter.setPen(QPen(palette().brush(foregroundRole()), painter.pen().widthF()));
    if (laid.clip) {
        painter.save();
        painter.setClipRect(QRect(origin, laid.room), Qt::IntersectClip);
    }
    for (int i = 0; i < laid.layout->lineCount(); ++i) {
        laid.layout->lineAt(i).draw(&painter, QPointF(origin) + laid.origins[size_t(i)]);
    }
    if (laid.clip) {
        painter.restore();
    }
}

void CLabel::paintEvent(QPaintEvent* event) {
    if (m_drawnElsewhere) {
        return;
    }
    if (m_bk.isValid() || DrawsPlainText()) {
        QPainter painter(this);
        if (m_bk.isValid()) {
            painter.fillRect(event->rect(), palette().brush(QPalette::Window));
        }
        if (DrawOwnText(painter, QPoint(0, 0))) {
            return;
        }
    }
    QLabel::paintEvent(event);
}

bool CLabel::DrawOwnText(QPainter& painter, const QPoint& origin) {
    if (PaintsShapedText() && PrepareShapedText()) {
        DrawShapedText(painter, origin);
        return true;
    }
    if (LaysOutText()) {
        DrawLaidOutText(painter, origin);
        return true;
    }
    return false;
}

CLabel& CLabel::SetDrawnElsewhere(bool on) {
    if (on != m_drawnElsewhere) {
        m_drawnElsewhere = on;
        // A widget whose updates are off is left out of its window's repaints.
        setUpdatesEnabled(!on);
    }
    return *this;
}

void CLabel::PaintOn(QPainter& painter, const QPoint& topLeft, bool background) {
    const QRect area(topLeft, size());
    if (background && m_bk.isValid()) {
        painter.fillRect(area, palette().brush(QPalette::Window));
    }
    // A text that fits is drawn unclipped; the label's own paint is clipped
    // to its rectangle, which at a fractional pixel ratio can shave a
    // device pixel off a glyph's edge. One that does not fit is cut as there.
    if (DrawOwnText(painter, area.topLeft())) {
        return;
    }
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    if (PaintsShapedText()) {
        DrawShapedText(painter, area.topLeft());
    } else {
        // As QLabel draws a plain text in its contents rectangle.
        painter.setFont(font());
        const int m = margin();
        style()->drawItemText(&painter, contentsRect().adjusted(m, m, -m, -m).translated(area.topLeft()),
                              int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                              isEnabled(), text(), foregroundRole());
    }
    painter.restore();
}

bool CLabel::DrawsPlainText() const {
    return textFormat() == Qt::PlainText && !wordWrap() && margin() == 0 && indent() <= 0 &&
           frameWidth() == 0 && (buddy() == nullptr || !text().contains(QLatin1Char('&'))) && isEnabled() &&
           layoutDirection() == Qt::LeftToRight && !text().isEmpty() && !text().contains(QLatin1Char('\t')) &&
           !testAttribute(Qt::WA_StyleSheetTarget);
}

bool CLabel::PaintsShapedText() const {
    return DrawsPlainText() && alignment() == (Qt::AlignLeft | Qt::AlignTop) &&
           !text().contains(QLatin1Char('\n'));
}

bool CLabel::LaysOutText() const {
    return DrawsPlainText() && !PaintsShapedText();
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
