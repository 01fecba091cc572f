#include "CHelpDlg.h"

#include "AppSettings.h"
#include "DialogTemplate.h"
#include "SimpleBrowser.h"
#include "ZvHooks.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QTimer>
#include <QtEndian>
#include <cstdio>
#include <limits>

namespace {
constexpr int kTemplateId = 160;
constexpr int kViewId = 1050;
constexpr int kIconId = 162;

class HelpWindow : public QDialog {
public:
    using QDialog::QDialog;

    // The frame size we want once the window manager has added its frame.
    QSize m_wantedFrame;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QDialog::resizeEvent(event);
        // The view keeps its place and follows the window's size.
        if (QWidget* view = FindControl(this, kViewId)) {
            view->resize(qMax(0, width() - 10), qMax(0, height() - 10));
        }
    }
    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        if (m_wantedFrame.isValid()) {
            // Frame sizes are known only once mapped: trim the client so the
            // whole window has the saved size, without growing run after run.
            QTimer::singleShot(0, this, [this] {
                const QSize extra = frameGeometry().size() - size();
                if (m_wantedFrame.isValid() && !extra.isNull()) {
                    resize(m_wantedFrame - extra);
                }
                m_wantedFrame = QSize();
            });
        }
    }
};
} // namespace

CHelpDlg::CHelpDlg(StoreOpener openStore, QWidget* owner)
    : m_openStore(std::move(openStore)), m_owner(owner) {}

CHelpDlg::~CHelpDlg() {
    Destroy();
}

bool CHelpDlg::EnsureCreated() {
    if (m_wnd) {
        return true;
    }
    DialogTemplate tmpl;
    if (!LoadDialogTemplate(kTemplateId, tmpl)) {
        return false;
    }
    auto* wnd = new HelpWindow(m_owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                            Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Closing only hides it; it lives as long as this object.
    wnd->setAttribute(Qt::WA_DeleteOnClose, false);
    wnd->setModal(false);
    BuildDialog(wnd, tmpl);
    wnd->setWindowIcon(ZvIcon(kIconId));

    QRect saved;
    if (m_openStore) {
        const std::unique_ptr<QSettings> store = m_openStore();
        if (store && DecodePlacement(store->value(QLatin1String(kPlacementKey)).toByteArray(), saved)) {
            saved = BringOnScreen(saved);
            wnd->move(saved.topLeft());
            wnd->resize(saved.size());
            wnd->m_wantedFrame = saved.size();
        }
    }
    SimpleBrowser* view = SimpleBrowser::CreateFromControl(wnd, kViewId);
    if (!view) {
        delete wnd;
        return false;
    }
    view->resize(qMax(0, wnd->width() - 10), qMax(0, wnd->height() - 10));
    m_wnd = wnd;
    m_view = view;
    return true;
}

void CHelpDlg::SetTitle(const QString& title) {
    if (m_wnd && !title.isEmpty()) {
        m_wnd->setWindowTitle(title);
    }
}

void CHelpDlg::SetHtml(const QString& html) {
    m_html = html;
    if (m_view) {
        m_view->Clear();
        m_view->Write(html);
    }
}

void CHelpDlg::LoadHtmlResource(int id) {
    if (m_view) {
        m_view->ShowHtmlResource(id);
    }
}

void CHelpDlg::ShowAndUpdate() {
    if (!m_wnd) {
        return;
    }
    if (m_wnd->isMinimized()) {
        m_wnd->showNormal();
    } else {
        m_wnd->show();
    }
    m_wnd->raise();
    m_wnd->activateWindow();
    m_wnd->repaint();
}

void CHelpDlg::Destroy() {
    if (!m_wnd) {
        return;
    }
    if (m_openStore) {
        if (const std::unique_ptr<QSettings> store = m_openStore()) {
            store->setValue(QLatin1String(kPlacementKey), EncodePlacement(m_wnd->frameGeometry()));
            store->sync();
            // At exit a box would come too late to help: the terminal hears of it.
            if (store->status() != QSettings::NoError) {
                std::fprintf(stderr, "Zorevik: %s\n", qUtf8Printable(AppSettings::SaveFailureText(*store)));
            }
        }
    }
    delete m_wnd.data();
}

QByteArray CHelpDlg::EncodePlacement(const QRect& r) {
    const qint32 values[4] = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    QByteArray out(16, '\0');
    for (int i = 0; i < 4; ++i) {
        qToLittleEndian(values[i], out.data() + 4 * i);
    }
    return out;
}

bool CHelpDlg::DecodePlacement(const QByteArray& value, QRect& r) {
    if (value.size() != 16) {
        return false;
    }
    qint32 v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = qFromLittleEndian<qint32>(value.constData() + 4 * i);
    }
    // Right and bottom are exclusive; a rectangle with no area is no placement.
    if (qint64(v[2]) - v[0] <= 0 || qint64(v[3]) - v[1] <= 0 || qint64(v[2]) - v[0] > 100000 ||
        qint64(v[3]) - v[1] > 100000) {
        return false;
    }
    r = QRect(v[0], v[1], v[2] - v[0], v[3] - v[1]);
    return true;
}

QRect CHelpDlg::BringOnScreen(const QRect& rect) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) {
        return rect;
    }
    QRect nearest;
    qint64 best = std::numeric_limits<qint64>::max();
    for (QScreen* screen : screens) {
        const QRect area = screen->availableGeometry();
        if (area.intersects(rect)) {
            return rect;
        }
        const qint64 dx = qint64(rect.center().x()) - area.center().x();
        const qint64 dy = qint64(rect.center().y()) - area.center().y();
        if (dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = area;
        }
    }
    QRect moved(rect.topLeft(), rect.size().boundedTo(nearest.size()));
    moved.moveLeft(qBound(nearest.left(), moved.left(), nearest.right() - moved.width() + 1));
    moved.moveTop(qBound(nearest.top(), moved.top(), nearest.bottom() - moved.height() + 1));
    return moved;
}
