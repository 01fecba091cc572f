// A message box a test's hook was asked to show.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <ZvHooks.h>
#include <vector>

struct RecordedMessage {
    QWidget* owner;
    QString text;
    QString caption;
    QMessageBox::Icon icon;
};

// Records every message box in `messages`, answering OK without a modal loop,
// while it lives.
class MessageRecorder {
public:
    explicit MessageRecorder(std::vector<RecordedMessage>& messages)
        : m_previous(
              SetZvMessageBoxHook([&messages](QWidget* owner, const QString& text, const QString& caption,
                                              QMessageBox::Icon icon, QMessageBox::StandardButtons) {
                  messages.push_back({owner, text, caption, icon});
                  return int(QMessageBox::Ok);
              })) {}
    ~MessageRecorder() { SetZvMessageBoxHook(std::move(m_previous)); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

private:
    MessageBoxHook m_previous;
};
