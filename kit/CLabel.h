// A static text with its own colours and font, and an optional link mode in
// which it shows a link cursor and reports clicks with its id.
#pragma once

#include <QColor>
#include <QCursor>
#include <QLabel>
#include <QStaticText>
#include <QTextLayout>
#include <memory>
#include <vector>

class CLabel : public QLabel {
    Q_OBJECT
public:
    explicit CLabel(QWidget* parent = nullptr);
    CLabel(const QString& text, QWidget* parent);
    // Creates a visible child label with text, pixel rectangle and id.
    static CLabel* Create(const QString& text, const QRect& rect, int id, QWidget* parent);

    int Id() const { return m_id; }
    void SetId(int id);

    // Each call returns the label, so calls chain as set-up lists read.
    CLabel& SetBkColor(const QColor& colour);
    CLabel& SetTextColor(const QColor& colour);
    // Both at once, restyling the label once.
    CLabel& SetColours(const QColor& background, const QColor& text);
    CLabel& SetFontBold(bool bold);
    CLabel& SetFontUnderline(bool underline);
    CLabel& SetFontSize(int pixelHeight);
    CLabel& SetFontName(const QString& face);
    CLabel& SetLink(bool on);
    CLabel& SetLinkCursor(const QCursor& cursor);
    // In link mode, a click also opens the label's own text as a web address
    // (http and https only) through ZvOpenUrl.
    CLabel& SetOpenTextOnClick(bool on);

    bool IsLink() const { return m_link; }

    // Another widget draws the label (PaintOn, from its own paint), and the
    // label paints nothing itself. It keeps its place, its clicks, its cursor
    // and its accessible name, but takes no part in repainting: whoever
    // changes or moves it repaints the widget that draws it.
    CLabel& SetDrawnElsewhere(bool on);
    // Draws what the label's own paint would show, with the label's top left
    // at topLeft of the painter; without its background where that is known
    // to be there already.
    void PaintOn(QPainter& painter, const QPoint& topLeft, bool background = true);

signals:
    void clicked(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void RebuildFont();
    void ApplyColours();
    // A plain text without wrapping, mnemonic, frame, margin or tabs, which
    // the label draws itself as QLabel would: shaped once where it is one
    // line at the top left, laid out and kept otherwise.
    bool DrawsPlainText() const;
    bool PaintsShapedText() const;
    bool LaysOutText() const;
    // Shapes or lays out the text for the font it now has; false when the
    // text does not fit the label, which then paints as QLabel does.
    bool PrepareShapedText();
    // Draws the prepared text with its top left at origin.
    void DrawShapedText(QPainter& painter, const QPoint& origin);
    // The label's text as it draws it itself, shaped or laid out; false
    // where QLabel's own drawing is needed.
    bool DrawOwnText(QPainter& painter, const QPoint& origin);
    // The text, font and resolution a text was shaped or laid out for.
    struct ShapedFor {
        QString text;
        QFont font;
        int dpi = 0;
        bool Matches(const QString& t, const QFont& f, int d) const {
            return dpi == d && text == t && font == f;
        }
    };
    // Any other plain text, laid out as QPainter lays out a text in a
    // rectangle, and kept with what it was laid out for.
    struct LaidText {
        ShapedFor key;
        Qt::Alignment align;
        QSize room;
        std::unique_ptr<QTextLayout> layout;
        std::vector<QPointF> origins; // each line's, from the label's top left
        bool clip = false;            // the text runs past the label
    };
    const LaidText& LaidOutText();
    void DrawLaidOutText(QPainter& painter, const QPoint& origin);

    int m_id = -1;
    bool m_bold = false;
    bool m_underline = false;
    int m_pixelSize = 0; // 0 = the default GUI font's height
    QString m_face;
    QColor m_bk;
    QColor m_text;
    bool m_link = false;
    bool m_openText = false;
    bool m_pressed = false;
    bool m_drawnElsewhere = false;
    QCursor m_linkCursor{Qt::PointingHandCursor};
    // The text as last shaped for painting. A font with lines (an underlined
    // link, say) is laid out as a whole text layout, which draws the lines
    // too; each kind is kept apart, as a calendar day's label changes between
    // the two from month to month.
    QStaticText m_shaped;
    ShapedFor m_shapedFor;
    std::unique_ptr<QTextLayout> m_lined;
    QSizeF m_linedSize;
    ShapedFor m_linedFor;
    std::vector<LaidText> m_laid; // the latest first
};
