// The calendar page built from its context, or within the whole program, and
// a paint device that records the texts and pictures the page's painters draw.
#pragma once

#include "CPage1Kalendar.h"
#include "CZvApp.h"
#include "CZvDlg.h"
#include "Kit.h"
#include "PageWorld.h"
#include "RecordingSeams.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextItem>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

inline std::int64_t LocalNoon(int day, int month, int year) {
    return QDateTime(QDate(year, month, day), QTime(12, 0)).toSecsSinceEpoch();
}

// The moves a user makes on the page's lists, shared by both fixtures.
struct CalendarMoves {
    CPage1Kalendar* page = nullptr;

    // Chooses a list entry as a user does: opens nothing, just keys through it.
    static void ChooseEntry(QComboBox* combo, int index) {
        combo->setFocus();
        while (combo->currentIndex() < index) {
            QTest::keyClick(combo, Qt::Key_Down);
        }
        while (combo->currentIndex() > index) {
            QTest::keyClick(combo, Qt::Key_Up);
        }
    }
    // Chooses an entry in one step, from the open list, as a mouse user does.
    static void PickFromList(QComboBox* combo, int index) {
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        view->setCurrentIndex(view->model()->index(index, combo->modelColumn()));
        QTest::keyClick(view, Qt::Key_Return);
    }
    void ShowMonth(int monthIndex, int year) {
        // Steps that stop outside the range would be sent back to today, so
        // the last year, and the first year's autumn months, get their month first.
        const bool monthFirst =
            year == CPage1Kalendar::kLastYear || (year == CPage1Kalendar::kFirstYear && monthIndex <= 2);
        if (monthFirst) {
            ChooseEntry(page->MonthCombo(), monthIndex);
        }
        if (year != page->YearCombo()->currentText().toInt()) {
            ChooseEntry(page->YearCombo(), year - CPage1Kalendar::kFirstYear);
        }
        ChooseEntry(page->MonthCombo(), monthIndex);
    }
};

// The page built from its context with a fixed clock, the fixture holiday
// file and a recording message box, in a window of its own the size of the
// main window's page.
class CalendarRun : public CalendarMoves {
public:
    explicit CalendarRun(std::int64_t now = LocalNoon(20, 12, 2026)) : m_recorder(messages), m_world(now) {
        EXPECT_TRUE(m_world.LoadHolidays(QStringLiteral(ZOREVIK_CALENDAR_FIXTURES), messages));
        page = m_world.BuildIn<CPage1Kalendar>(m_host);
        (void)QTest::qWaitForWindowExposed(&m_host);
    }

    QWidget& Window() { return m_host; }
    CHelpDlg& HelpWindow() { return m_world.Help(); }
    AppSettings& Settings() { return m_world.settings; }
    // Today as the page was handed it.
    const Today& TodayShown() const { return m_world.today; }

    // Every mark on: the favourite holidays, the fasts in their colours, the
    // days of the ancestors and the parental days; then applied.
    void ShowEveryMark() {
        AppSettings& s = Settings();
        s.MarkFavoriteHolidays = 1;
        s.ShowPosts = 1;
        s.UseColoredPosts = 1;
        s.ShowAncestorDays = 1;
        s.ShowParentDays = 1;
        ApplySettings();
    }
    // What the main window does after a confirmed options dialog.
    void ApplySettings() { page->ApplySettings(); }

    QTemporaryDir m_dir;
    std::vector<RecordedMessage> messages;

private:
    MessageRecorder m_recorder;
    PageWorld m_world;
    QWidget m_host;
};

// The whole program with a fixed clock, a private settings file, the fixture
// holiday file and a recording message box, on its calendar page: for what
// the main window does with the page (its options, tabs and keys).
class CalendarWindowRun : public CalendarMoves {
public:
    explicit CalendarWindowRun(std::int64_t now = LocalNoon(20, 12, 2026)) {
        app = std::make_unique<CZvApp>(RecordingSeams(messages, now,
                                                      m_dir.filePath(QStringLiteral("settings.ini")),
                                                      QStringLiteral(ZOREVIK_CALENDAR_FIXTURES)));
        app->Start();
        Window().show();
        (void)QTest::qWaitForWindowExposed(&Window());
        Window().SetActivePage(CZvDlg::kCalendar);
        page = qobject_cast<CPage1Kalendar*>(Window().PageWidget(CZvDlg::kCalendar));
    }
    ~CalendarWindowRun() { app->CloseMainWindow(); }

    CZvDlg& Window() { return *app->MainWindow(); }
    AppSettings& Settings() { return app->m_settings; }

    QTemporaryDir m_dir;
    std::vector<RecordedMessage> messages;
    std::unique_ptr<CZvApp> app;
};

// Records text runs and pictures instead of drawing them.
class RecordingEngine : public QPaintEngine {
public:
    struct Text {
        QPointF pos;
        QString text;
        QColor colour;
        QRectF box; // the run's advance from its ascent to its descent
    };
    struct Picture {
        QRectF target;
        QImage image;
    };

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyPen) {
            m_pen = state.pen().color();
        }
        if (state.state() & QPaintEngine::DirtyBrush) {
            m_brush = state.brush();
        }
    }
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF&) override {
        pictures.push_back({r, pm.toImage().convertToFormat(QImage::Format_ARGB32)});
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        texts.push_back({p, item.text(), m_pen,
                         QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent())});
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            boxes.push_back({rects[i], m_brush.style() == Qt::NoBrush ? QColor() : m_brush.color()});
        }
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            boxes.push_back({rects[i].toRect(), m_brush.style() == Qt::NoBrush ? QColor() : m_brush.color()});
        }
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    std::vector<Text> texts;
    std::vector<Picture> pictures;
    std::vector<std::pair<QRect, QColor>> boxes;

private:
    QColor m_pen;
    QBrush m_brush;
};

class RecordingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    RecordingEngine& Engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 800;
        case PdmHeight:
            return 800;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(m);
        }
    }

private:
    mutable RecordingEngine m_engine;
};
