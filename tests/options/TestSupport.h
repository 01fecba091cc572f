// What the dialog tests share: recorded message boxes and browser launches,
// a waiting helper, and the place where dialog pictures are written.
#pragma once

#include "ZvHooks.h"

#include <QMessageBox>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <vector>

struct ShownMessage {
    QWidget* owner = nullptr;
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Answers every message box with `answer` and remembers it; records opened
// addresses without opening anything. Restores the real ones when destroyed.
class HookRecorder {
public:
    explicit HookRecorder(int answer = QMessageBox::No);
    ~HookRecorder();
    HookRecorder(const HookRecorder&) = delete;
    HookRecorder& operator=(const HookRecorder&) = delete;

    int answer;
    std::vector<ShownMessage> messages;
    std::vector<QUrl> opened;

private:
    MessageBoxHook m_previousBox;
    OpenUrlHook m_previousUrl;
};

// Runs the event loop until `done` holds or `ms` have passed; returns `done()`.
bool WaitUntil(const std::function<bool()>& done, int ms = 5000);

// Writes `widget` as <name>.png into the build's shots folder.
void SaveShot(QWidget* widget, const QString& name);
