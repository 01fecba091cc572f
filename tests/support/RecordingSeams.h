// The seams a widget test gives CZvApp: a fixed clock, a private settings
// file, a folder with the holiday file, and a message box that records what it
// was asked to show and answers OK without a modal loop.
#pragma once

#include <QFileInfo>

#include "CZvApp.h"
#include "RecordedMessage.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

inline ZvAppSeams RecordingSeams(std::vector<RecordedMessage>& messages, std::optional<std::int64_t> now,
                                 const QString& settingsPath, const QString& holidayDir) {
    ZvAppSeams seams;
    seams.clock = [now] { return now; };
    seams.settingsPath = settingsPath;
    seams.holidayDir = holidayDir;
    // The own holidays live beside the test's settings, never in the user's folder.
    if (!settingsPath.isEmpty())
        seams.ownHolidayFile = QFileInfo(settingsPath).absolutePath() + QStringLiteral("/MoiPrazdniki.xml");
    seams.messageBox = [&messages](QWidget* owner, const QString& text, const QString& caption,
                                   QMessageBox::Icon icon, QMessageBox::StandardButtons) {
        messages.push_back({owner, text, caption, icon});
        return int(QMessageBox::Ok);
    };
    return seams;
}
