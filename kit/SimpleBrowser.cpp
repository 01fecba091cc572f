#include "SimpleBrowser.h"

#include "Cp1251.h"

#include "DialogTemplate.h"
#include "ZvHooks.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

SimpleBrowser::SimpleBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &SimpleBrowser::OnAnchorClicked);
}

SimpleBrowser* SimpleBrowser::CreateFromControl(QWidget* dialog, int id) {
    QWidget* placeholder = FindControl(dialog, id);
    if (!placeholder) {
        return nullptr;
    }
    auto* view = new SimpleBrowser(dialog);
    view->setObjectName(ControlName(id));
    view->setGeometry(placeholder->geometry());
    view->stackUnder(placeholder);
    delete placeholder;
    view->show();
    return view;
}

void SimpleBrowser::Clear() {
    m_html.clear();
    clear();
}

void SimpleBrowser::Write(const QString& html) {
    m_html += html;
    setHtml(m_html);
    ApplyHtmlFontSizes(*document());
}

qreal SimpleBrowser::HtmlFontPointSize(int htmlSize) {
    // What the Windows browser made of <font size=1..7>.
    static constexpr qreal kPoints[7] = {7.5, 10, 12, 13.5, 18, 24, 36};
    return kPoints[qBound(1, htmlSize, 7) - 1];
}

void SimpleBrowser::ApplyHtmlFontSizes(QTextDocument& doc) {
    // Qt scales <font size=N> from the widget's font by its own factors; the
    // panels were written for the fixed sizes of the Windows browser, so each
    // such run gets that size in points. Headings keep Qt's scaling.
    QTextCursor cursor(&doc);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0) {
            continue;
        }
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (!format.hasProperty(QTextFormat::FontSizeAdjustment)) {
                continue;
            }
            const int htmlSize = format.intProperty(QTextFormat::FontSizeAdjustment) + 3;
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            format.setFontPointSize(HtmlFontPointSize(htmlSize));
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

void SimpleBrowser::ShowHtmlResource(int id) {
    QString text;
    QFile file(QStringLiteral(":/html/%1.htm").arg(id));
    if (file.open(QIODevice::ReadOnly)) {
        text = DecodeHtmlResource(file.readAll());
    }
    Clear();
    Write(text);
}

QString SimpleBrowser::DecodeHtmlResource(const QByteArray& bytes) {
    if (bytes.size() <= 1) {
        return {};
    }
    const auto u16 = [&](int i) {
        return char16_t(uchar(bytes[2 * i]) | (uchar(bytes[2 * i + 1]) << 8)); // little-endian, as written
    };
    bool utf16 = u16(0) == 0xFEFF;
    if (!utf16 && bytes.size() > 9) {
        static const char16_t kHtml[] = u"<HTML";
        utf16 = true;
        for (int i = 0; i < 5; ++i) {
            char16_t c = u16(i);
            if (c >= u'a' && c <= u'z') {
                c = char16_t(c - u'a' + u'A');
            }
            utf16 = utf16 && c == kHtml[i];
        }
    }
    if (utf16) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        QString text = decoder(bytes);
        if (text.startsWith(QChar(0xFEFF))) {
            text.remove(0, 1);
        }
        return text;
    }
    return DecodeCp1251(bytes);
}

int SimpleBrowser::BitmapIdOfUrl(const QUrl& url) {
    // Any executable name: the page may have been written for another one.
    static const QRegularExpression kRes(QStringLiteral("^res://[^/]+/#2/#(\\d+)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = kRes.match(QUrl::fromPercentEncoding(url.toEncoded()));
    if (!m.hasMatch()) {
        return -1;
    }
    bool ok = false;
    const int id = m.captured(1).toInt(&ok);
    return ok ? id : -1;
}

QVariant SimpleBrowser::loadResource(int type, const QUrl& name) {
    if (type == QTextDocument::ImageResource) {
        const int id = BitmapIdOfUrl(name);
        if (id >= 0) {
            QImage image(QStringLiteral(":/bitmaps/%1.png").arg(id));
            if (!image.isNull()) {
                return image;
            }
            return {};
        }
    }
    // Nothing from disk or the network: panels hold their whole content.
    if (name.scheme() == QLatin1String("qrc")) {
        return QTextBrowser::loadResource(type, name);
    }
    return {};
}

void SimpleBrowser::OnAnchorClicked(const QUrl& url) {
    // "#name" points into the page shown: go there.
    if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment()) {
        scrollToAnchor(url.fragment(QUrl::FullyDecoded));
        return;
    }
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto")) {
        ZvOpenUrl(url);
    }
}
