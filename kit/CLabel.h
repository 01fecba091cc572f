// A static text with its own colours and font, and an optional link mode in
// which it shows a link cursor and reports clicks with its id.
#pragma once

#include <QColor>
#include <QCursor>
#include <QLabel>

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

signals:
    void clicked(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void RebuildFont();
    void ApplyColours();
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
    QCursor m_linkCursor{Qt::PointingHandCursor};
};
