// The About box: the picture, the program's name and version, the notice,
// the description, the web page as a link and the feedback address.
#pragma once

#include "ZvVersion.h"

#include <QDialog>

class CLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // `version` ("a.b.c.d") is the build's by default; when it cannot be read
    // the version line keeps its placeholder.
    explicit CAboutDlg(QWidget* parent = nullptr, const QString& version = ZvBuildVersionString());

    // "Версия a.b.c.d", or an empty string for a version that cannot be read.
    static QString VersionLine(const QString& version);

private:
    void OnInitDialog(const QString& version);

    CLabel* m_name = nullptr; // 1002
    CLabel* m_link = nullptr; // 1042
};
