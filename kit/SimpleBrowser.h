// The HTML view: created in place of a placeholder control, cleared and written
// with HTML strings, able to show the program's HTML resources, and resolving
// "res://<exe>/#2/#N" picture addresses to bitmap N. Links never open inside
// it; web and mail links go to the user's browser through ZvOpenUrl, and
// "#name" links scroll the page to that anchor.
#pragma once

#include <QTextBrowser>

class SimpleBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit SimpleBrowser(QWidget* parent = nullptr);

    // Takes the geometry, id and visibility slot of control `id` in `dialog`,
    // deletes the placeholder and shows itself there. nullptr if there is no
    // such control.
    static SimpleBrowser* CreateFromControl(QWidget* dialog, int id);

    // An empty document, ready for Write.
    void Clear();
    // Appends HTML to the current document.
    void Write(const QString& html);
    // Shows HTML resource ":/html/<id>.htm"; an empty page when it is missing.
    void ShowHtmlResource(int id);

    // The text of an HTML resource's bytes: UTF-16 when it starts with a byte
    // order mark, or without one when it is longer than 9 bytes and begins with
    // "<HTML" (any case) in UTF-16; otherwise Windows-1251. Resources of at most
    // one byte count as empty.
    static QString DecodeHtmlResource(const QByteArray& bytes);
    // Bitmap id of a "res://<exe>/#2/#N" address, or -1.
    static int BitmapIdOfUrl(const QUrl& url);

    QString DocumentHtml() const { return m_html; }

    // The point size of HTML font size 1..7 (7.5, 10, 12, 13.5, 18, 24, 36).
    static qreal HtmlFontPointSize(int htmlSize);
    // Gives every run of `doc` that carries an HTML font size that size in points.
    static void ApplyHtmlFontSizes(QTextDocument& doc);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void OnAnchorClicked(const QUrl& url);

    QString m_html;
};
