#include "CHelpDlg.h"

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
#include <limits>

namespace {
constexpr int kTemplateId = 160;
constexpr int kViewId = 1050;
constexpr int kIconId = 162;

class HelpWindow : public QDialog {
public:
    using QDialog::QDialog;

    // Gives the whole window, frame included, the rectangle `frame`. The
    // window manager's frame is known only once the window is mapped, so the
    // client is sized from a guess first and trimmed when the frame shows.
    void SetFrameGeometry(const QRect& frame, const QMargins& guess) {
        m_wantedFrame = frame;
        m_keepClientSize = false;
        move(frame.topLeft()); // a window's position is its frame's
        resize(frame.size().shrunkBy(guess).expandedTo(QSize(1, 1)));
    }

    // Puts the frame's top-left corner at `frameTopLeft`, keeping the client's size.
    void SetFramePosition(const QPoint& frameTopLeft) {
        m_wantedFrame = QRect(frameTopLeft, size());
        m_keepClientSize = true;
        move(frameTopLeft);
    }

protected:
    bool event(QEvent* e) override {
        const bool result = QDialog::event(e);
        switch (e->type()) {
        case QEvent::Show:
            if (m_wantedFrame.isValid()) {
                // No window manager (or one that adds no frame) sends nothing
                // more: stop waiting after a while.
                QTimer::singleShot(0, this, [this] { FitFrame(false); });
                QTimer::singleShot(kFrameWaitMs, this, [this] { FitFrame(true); });
            }
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            FitFrame(false);
            break;
        default:
            break;
        }
        return result;
    }
    void resizeEvent(QResizeEvent* event) override {
        QDialog::resizeEvent(event);
        // The view keeps its place and follows the window's size.
        if (QWidget* view = FindControl(this, kViewId)) {
            view->resize(qMax(0, width() - 10), qMax(0, height() - 10));
        }
    }

private:
    static constexpr int kFrameWaitMs = 1500;

    void FitFrame(bool lastChance) {
        if (!m_wantedFrame.isValid() || !isVisible() || m_fitting) {
            return;
        }
        const QRect frame = frameGeometry();
        const bool frameKnown = frame != geometry();
        if (!frameKnown && !lastChance) {
            return;
        }
        const QRect wanted = m_wantedFrame;
        m_wantedFrame = QRect();
        m_fitting = true;
        const QMargins extra(geometry().left() - frame.left(), geometry().top() - frame.top(),
                             frame.right() - geometry().right(), frame.bottom() - geometry().bottom());
        const QSize client =
            m_keepClientSize ? size() : wanted.size().shrunkBy(extra).expandedTo(QSize(1, 1));
        if (client != size()) {
            resize(client);
        }
        // The real frame may be larger than the guess: it still stays on the
        // screen it was meant for.
        QPoint topLeft = wanted.topLeft();
        if (const QScreen* s = screen()) {
            const QRect area = s->availableGeometry();
            const QSize whole = client.grownBy(extra);
            if (area.intersects(wanted) && whole.width() <= area.width() && whole.height() <= area.height()) {
                topLeft.setX(qBound(area.left(), topLeft.x(), area.left() + area.width() - whole.width()));
                topLeft.setY(qBound(area.top(), topLeft.y(), area.top() + area.height() - whole.height()));
            }
        }
        if (frame.topLeft() != topLeft) {
            move(topLeft);
        }
        m_fitting = false;
    }

    QRect m_wantedFrame;
    bool m_keepClientSize = false;
    bool m_fitting = false;
};

// The frame the window manager gives `window`, as margins around its client.
QMargins FrameMargins(const QWidget* window) {
    if (!window || !window->isVisible()) {
        return {};
    }
    const QRect f = window->frameGeometry();
    const QRect g = window->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

// Far beyond any desktop, yet small enough that QRect arithmetic cannot overflow.
constexpr qint64 kCoordinateLimit = qint64(1) << 28;
constexpr qint64 kSizeLimit = qint64(1) << 24;

qint64 Area(const QRect& r) {
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// Squared distance from a point to a rectangle (0 inside it).
qint64 DistanceSquared(const QPoint& p, const QRect& r) {
    const qint64 dx = p.x() < r.left()    ? qint64(r.left()) - p.x()
                      : p.x() > r.right() ? qint64(p.x()) - r.right()
                                          : 0;
    const qint64 dy = p.y() < r.top()      ? qint64(r.top()) - p.y()
                      : p.y() > r.bottom() ? qint64(p.y()) - r.bottom()
                                           : 0;
    return dx * dx + dy * dy;
}
} // namespace

CHelpDlg::CHelpDlg(StoreOpener openStore, QWidget* owner, StoreFailure onStoreFailure)
    : m_openStore(std::move(openStore)), m_onStoreFailure(std::move(onStoreFailure)), m_owner(owner) {}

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

    const QWidget* mainWindow = m_owner ? m_owner->window() : nullptr;
    // The help window gets the same frame as the main window.
    const QMargins frameGuess = FrameMargins(mainWindow);
    QRect saved;
    if (m_openStore) {
        const std::unique_ptr<QSettings> store = m_openStore();
        if (store && DecodePlacement(store->value(QLatin1String(kPlacementKey)).toByteArray(), saved)) {
            wnd->SetFrameGeometry(FitPlacement(saved, QSize(kNarrowestWidth, tmpl.PixelSize().height())),
                                  frameGuess);
        } else {
            saved = QRect();
        }
    }
    if (!saved.isValid() && mainWindow && mainWindow->isVisible()) {
        // The first time: where it hides least of the main window.
        if (const QScreen* screen = mainWindow->screen()) {
            const QSize frameSize = wnd->size().grownBy(frameGuess);
            const QRect place = PlaceFirstOpening(mainWindow->frameGeometry(), frameSize, kNarrowestWidth,
                                                  screen->availableGeometry());
            if (place.size() == frameSize) {
                wnd->SetFramePosition(place.topLeft());
            } else {
                wnd->SetFrameGeometry(place, frameGuess);
            }
        }
    }
    SimpleBrowser* view = SimpleBrowser::CreateFromControl(wnd, kViewId);
    if (!view) {
        delete wnd;
        return false;
    }
    view->resize(qMax(0, wnd->width() - 10), qMax(0, wnd->height() - 10));
    // A screen reader names the page after the window's caption.
    view->setAccessibleName(wnd->windowTitle());
    m_wnd = wnd;
    m_view = view;
    return true;
}

void CHelpDlg::SetTitle(const QString& title) {
    if (m_wnd && !title.isEmpty()) {
        m_wnd->setWindowTitle(title);
        if (m_view) {
            m_view->setAccessibleName(title);
        }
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

void CHelpDlg::ShowPanel(const QString& title, const QString& html) {
    if (!EnsureCreated()) {
        return;
    }
    SetTitle(title);
    SetHtml(html);
    ShowAndUpdate();
}

void CHelpDlg::ShowAndUpdate() {
    if (!m_wnd) {
        return;
    }
    // The normal show: a minimised or maximised window comes back at its
    // normal size.
    m_wnd->showNormal();
    m_wnd->raise();
    m_wnd->activateWindow();
    m_wnd->repaint();
}

void CHelpDlg::Destroy() {
    if (!m_wnd) {
        return;
    }
    SavePlacement();
    delete m_wnd.data();
}

void CHelpDlg::SavePlacement() {
    if (!m_openStore) {
        return;
    }
    const std::unique_ptr<QSettings> store = m_openStore();
    if (!store) {
        return;
    }
    store->setValue(QLatin1String(kPlacementKey), EncodePlacement(m_wnd->frameGeometry()));
    store->sync();
    if (store->status() != QSettings::NoError && m_onStoreFailure) {
        m_onStoreFailure(*store);
    }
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
    qint64 v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = qFromLittleEndian<qint32>(value.constData() + 4 * i);
    }
    // Right and bottom are exclusive; a rectangle with no area is no placement.
    if (v[2] <= v[0] || v[3] <= v[1]) {
        return false;
    }
    const qint64 left = qBound(-kCoordinateLimit, v[0], kCoordinateLimit);
    const qint64 top = qBound(-kCoordinateLimit, v[1], kCoordinateLimit);
    r = QRect(int(left), int(top), int(qMin(v[2] - v[0], kSizeLimit)), int(qMin(v[3] - v[1], kSizeLimit)));
    return true;
}

QRect CHelpDlg::FitPlacement(const QRect& rect, const QSize& minimum, const QList<QRect>& areas) {
    if (areas.isEmpty()) {
        return QRect(rect.topLeft(), rect.size().expandedTo(minimum));
    }
    // The screen it lands on: the one it overlaps most, else the nearest.
    QRect area;
    qint64 most = 0;
    for (const QRect& a : areas) {
        const qint64 overlap = Area(a.intersected(rect));
        if (overlap > most) {
            most = overlap;
            area = a;
        }
    }
    if (most == 0) {
        qint64 nearest = std::numeric_limits<qint64>::max();
        for (const QRect& a : areas) {
            const qint64 d = DistanceSquared(rect.center(), a);
            if (d < nearest) {
                nearest = d;
                area = a;
            }
        }
    }
    const QSize size = rect.size().expandedTo(minimum).boundedTo(area.size());
    const int left = int(
        qBound(qint64(area.left()), qint64(rect.left()), qint64(area.left()) + area.width() - size.width()));
    const int top = int(
        qBound(qint64(area.top()), qint64(rect.top()), qint64(area.top()) + area.height() - size.height()));
    return QRect(QPoint(left, top), size);
}

QRect CHelpDlg::FitPlacement(const QRect& rect, const QSize& minimum) {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.append(screen->availableGeometry());
    }
    return FitPlacement(rect, minimum, areas);
}

QRect CHelpDlg::PlaceFirstOpening(const QRect& main, const QSize& frameSize, int narrowest,
                                  const QRect& area) {
    const QSize size = frameSize.boundedTo(area.size());
    if (const std::optional<QRect> beside = PlaceBeside(main, size, area)) {
        return *beside;
    }
    const int top = qBound(area.top(), main.top(), area.top() + area.height() - size.height());
    const int rightRoom = int(qBound(
        qint64(0), qint64(area.left()) + area.width() - (qint64(main.right()) + 1), qint64(area.width())));
    const int leftRoom = int(qBound(qint64(0), qint64(main.left()) - area.left(), qint64(area.width())));
    if (qMax(rightRoom, leftRoom) >= narrowest) {
        return rightRoom >= leftRoom ? QRect(main.right() + 1, top, rightRoom, size.height())
                                     : QRect(main.left() - leftRoom, top, leftRoom, size.height());
    }
    // Against an edge of the screen: the far side, or below or above.
    const int left = qBound(area.left(), main.left(), area.left() + area.width() - size.width());
    const QRect edges[] = {
        QRect(QPoint(area.left() + area.width() - size.width(), top), size),
        QRect(QPoint(area.left(), top), size),
        QRect(QPoint(left, area.top() + area.height() - size.height()), size),
        QRect(QPoint(left, area.top()), size),
    };
    const QRect* best = &edges[0];
    for (const QRect& edge : edges) {
        if (Area(edge.intersected(main)) < Area(best->intersected(main))) {
            best = &edge;
        }
    }
    return *best;
}

std::optional<QRect> CHelpDlg::PlaceBeside(const QRect& main, const QSize& frameSize, const QRect& area) {
    if (frameSize.width() > area.width() || frameSize.height() > area.height()) {
        return std::nullopt;
    }
    // Level with the main window's top, kept on the screen.
    const int top = qBound(area.top(), main.top(), area.top() + area.height() - frameSize.height());
    if (qint64(main.right()) + 1 + frameSize.width() <= qint64(area.left()) + area.width()) {
        return QRect(QPoint(main.right() + 1, top), frameSize);
    }
    if (qint64(main.left()) - frameSize.width() >= area.left()) {
        return QRect(QPoint(main.left() - frameSize.width(), top), frameSize);
    }
    return std::nullopt;
}
