// A CZvApp wired to a private settings file, a fixed clock and a recording
// message box, started but never run modally.
#pragma once

#include "CZvApp.h"
#include "CZvDlg.h"
#include "DialogTemplate.h"
#include "RecordingSeams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

struct AppRun {
    std::vector<RecordedMessage> messages;
    std::unique_ptr<CZvApp> app;

    AppRun(const QString& settingsPath, const QString& holidayDir,
           std::optional<std::int64_t> now = 946728000) {
        app = std::make_unique<CZvApp>(RecordingSeams(messages, now, settingsPath, holidayDir));
        app->Start();
    }
    CZvDlg& Window() { return *app->MainWindow(); }
    void Show() {
        Window().show();
        QApplication::setActiveWindow(&Window());
        (void)QTest::qWaitForWindowExposed(&Window());
    }
};
