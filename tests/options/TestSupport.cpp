#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>

HookRecorder::HookRecorder(int a) : answer(a) {
    m_previousBox = SetZvMessageBoxHook([this](QWidget* owner, const QString& text, const QString& caption,
                                               QMessageBox::Icon icon, QMessageBox::StandardButtons buttons) {
        messages.push_back({owner, text, caption, icon, buttons});
        return answer;
    });
    m_previousUrl = SetZvOpenUrlHook([this](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
}

HookRecorder::~HookRecorder() {
    SetZvMessageBoxHook(m_previousBox);
    SetZvOpenUrlHook(m_previousUrl);
}

bool WaitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

void SaveShot(QWidget* widget, const QString& name) {
    const QString dir = QStringLiteral(ZV_SHOT_DIR);
    QDir().mkpath(dir);
    widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}
