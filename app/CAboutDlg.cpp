#include "CAboutDlg.h"

#include "CLabel.h"
#include "DialogTemplate.h"
#include "ZvHooks.h"
#include "ZvStrings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int kTemplateId = 100;
constexpr int kNameLabel = 1002;
constexpr int kVersionLabel = 1041;
constexpr int kNoticeLabel = 1003;
constexpr int kDescriptionLabel = 1040;
constexpr int kLinkLabel = 1042;
constexpr int kFeedbackEdit = 1006;
constexpr int kCaptionString = 101;
constexpr int kProgramNameString = 102;
constexpr int kDescriptionString = 104;
constexpr int kNoticeString = 106;
constexpr int kPageAddressString = 107;
constexpr int kFeedbackString = 110;
constexpr int kHandCursor = 136;

void SetControlText(QWidget* dialog, int id, const QString& text) {
    if (auto* label = FindControl<QLabel>(dialog, id)) {
        label->setText(text);
    } else if (auto* edit = FindControl<QLineEdit>(dialog, id)) {
        edit->setText(text);
    }
}
} // namespace

CAboutDlg::CAboutDlg(QWidget* parent, const QString& version)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    DialogTemplate tmpl;
    if (LoadDialogTemplate(kTemplateId, tmpl)) {
        // The name and the link are our own labels.
        BuildDialog(this, tmpl, [this](const DialogControl& c, QWidget* parentWidget) -> QWidget* {
            if (c.id != kNameLabel && c.id != kLinkLabel) {
                return nullptr;
            }
            auto* label = new CLabel(c.text, parentWidget);
            label->SetId(c.id);
            (c.id == kNameLabel ? m_name : m_link) = label;
            return label;
        });
    }
    if (auto* close = FindControl<QPushButton>(this, kIdOk)) {
        connect(close, &QPushButton::clicked, this, &QDialog::accept);
    }
    OnInitDialog(version);
}

QString CAboutDlg::VersionLine(const QString& version) {
    quint32 high = 0, low = 0;
    if (!ParseModuleVersion(version, high, low)) {
        return {};
    }
    return QStringLiteral("Версия %1").arg(FormatModuleVersion(high, low));
}

void CAboutDlg::OnInitDialog(const QString& version) {
    setWindowTitle(LoadZvString(kCaptionString));
    // Every text here is shown as it stands, "<Version>" included.
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
    }
    if (m_name) {
        m_name->SetFontBold(true).SetFontName(QStringLiteral("Tahoma"));
    }
    if (m_link) {
        m_link->SetTextColor(QColor(0, 0, 255))
            .SetLink(true)
            .SetLinkCursor(ZvCursor(kHandCursor))
            .SetOpenTextOnClick(true);
    }
    SetControlText(this, kNameLabel, LoadZvString(kProgramNameString) + QLatin1Char('.'));
    const QString line = VersionLine(version);
    if (!line.isEmpty()) {
        SetControlText(this, kVersionLabel, line);
    }
    SetControlText(this, kNoticeLabel, LoadZvString(kNoticeString));
    SetControlText(this, kDescriptionLabel, LoadZvString(kDescriptionString));
    SetControlText(this, kLinkLabel, LoadZvString(kPageAddressString));
    SetControlText(this, kFeedbackEdit, LoadZvString(kFeedbackString));
}
