// A CZvApp wired to a private settings file, a fixed clock and a recording
// message box, started but never run modally.
#pragma once

#include "CZvApp.h"
#include "CZvDlg.h"
#include "DialogTemplate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

struct RecordedMessage {
    QWidget* owner;
    QString text;
    QString caption;
    QMessageBox::Icon icon;
};

struct AppRun {
    std::vector<RecordedMessage> messages;
    std::unique_ptr<CZvApp> app;

    AppRun(const QString& settingsPath, const QString& holidayDir,
           std::optional<std::int64_t> now = 946728000) {
        ZvAppSeams seams;
        seams.clock = [now] { return now; };
        seams.settingsPath = settingsPath;
        seams.holidayDir = holidayDir;
        seams.messageBox = [this](QWidget* o, const QString& t, const QString& c, QMessageBox::Icon i,
                                  QMessageBox::StandardButtons) {
            messages.push_back({o, t, c, i});
            return int(QMessageBox::Ok);
        };
        app = std::make_unique<CZvApp>(std::move(seams));
        app->Start();
    }
    CZvDlg& Window() { return *app->MainWindow(); }
    void Show() {
        Window().show();
        QApplication::setActiveWindow(&Window());
        (void)QTest::qWaitForWindowExposed(&Window());
    }
};
